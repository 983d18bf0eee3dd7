#pragma once

// File handling around the store's database: its side files, moving a damaged
// set aside (or keeping a copy) under a timestamped name, and making renames durable.

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace platform::store_files {

/// The files SQLite may keep beside a database, named "<database><suffix>".
inline constexpr std::array<std::string_view, 2> kSideSuffixes = {"-wal", "-journal"};

[[nodiscard]] std::filesystem::path sidePath(const std::filesystem::path& main,
                                             std::string_view suffix);

/// ".damaged-<UTC time>": what a damaged store's files or text are kept under.
[[nodiscard]] std::string damagedSuffix();

/// Where a damaged set went.
struct MovedAside {
  std::filesystem::path path;      ///< the main file's new name (also when only side files moved)
  std::vector<std::string> sides;  ///< suffixes of the side files that moved with it
  std::string error;               ///< empty when every file moved
};

/// Renames `main` and its side files, those that exist, to "<main>.damaged-<UTC
/// time>" plus the same suffixes, keeping their bytes as they are. Never deletes.
[[nodiscard]] MovedAside moveAside(const std::filesystem::path& main);

/// Where a copy of a file went.
struct CopiedAside {
  std::filesystem::path path;  ///< the copy, "<main>.damaged-<UTC time>"
  std::string error;           ///< empty when the copy is complete
};

/// Copies `main` alone, byte for byte, under the name moveAside would give it.
[[nodiscard]] CopiedAside copyAside(const std::filesystem::path& main);

/// Makes the folder's entries (renames, new files) durable; best effort.
void syncFolder(const std::filesystem::path& folder) noexcept;

/// True when something, even a dangling link, is at `path`.
[[nodiscard]] bool occupied(const std::filesystem::path& path) noexcept;

}  // namespace platform::store_files
