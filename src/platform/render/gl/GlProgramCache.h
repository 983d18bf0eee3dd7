#pragma once

// Linked shader programs kept between starts, in the data folder's cache.
//
// Linking from source costs the first start most of its GL setup: the driver
// readies its whole shading-language front end before it looks at a shader.
// A driver that can hand a linked program back (glGetProgramBinary) gets it
// back on the next start instead. Each program is one file, named after it:
//   magic "SRGLPROG", the byte order, kProgramFileVersion, the fingerprint
//   of the driver's names and both sources, the driver's binary format, the
//   body's size and fingerprint; body: the driver's binary.
// A file that does not check out, was made by another driver or from other
// sources, or that the driver refuses, is rebuilt from source and written
// again: the game starts either way.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform::gl {

/// Bumped whenever the file's layout changes.
inline constexpr std::uint32_t kProgramFileVersion = 1;

/// How a program came to be linked.
enum class ProgramCacheUse {
  Read,        ///< from its file
  Rebuilt,     ///< from source (no file, or one that did not fit), and written
  NotWritten,  ///< from source, and its file could not be written
  NotKept,     ///< from source, with no cache (no folder, or a driver without binaries)
};

/// How many programs of a backend came each way.
struct ProgramCacheReport {
  int read = 0;
  int rebuilt = 0;
  int notWritten = 0;
  int notKept = 0;

  void count(ProgramCacheUse use) noexcept {
    switch (use) {
      case ProgramCacheUse::Read:
        ++read;
        break;
      case ProgramCacheUse::Rebuilt:
        ++rebuilt;
        break;
      case ProgramCacheUse::NotWritten:
        ++notWritten;
        break;
      case ProgramCacheUse::NotKept:
        ++notKept;
        break;
    }
  }
};

/// A driver's binary of one program, as its file holds it.
struct ProgramBinary {
  std::uint32_t format = 0;
  std::vector<unsigned char> bytes;
};

/// What a program's file must match: the driver (vendor, renderer, version)
/// and both sources.
[[nodiscard]] std::uint64_t programKey(std::string_view driver, std::string_view vertexSource,
                                       std::string_view fragmentSource) noexcept;

/// The file of program `name` in `folder`.
[[nodiscard]] std::filesystem::path programFile(const std::filesystem::path& folder,
                                                std::string_view name);

/// The binary in `file` when the file is sound and was made for `key`.
[[nodiscard]] std::optional<ProgramBinary> readProgramFile(const std::filesystem::path& file,
                                                           std::uint64_t key);

/// Writes `binary` for `key` to `file`, atomically (a reader sees the old
/// file or the new), making its folder; false with the reason in `error`.
bool writeProgramFile(const std::filesystem::path& file, std::uint64_t key,
                      const ProgramBinary& binary, std::string& error);

}  // namespace platform::gl
