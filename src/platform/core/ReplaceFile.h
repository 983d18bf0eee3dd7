#pragma once

#include <filesystem>
#include <initializer_list>
#include <span>

namespace platform {

/// Writes `parts` one after another as the whole of `file`, making its folder
/// if need be. The bytes go to a file beside it first, which is then renamed
/// over it, so a reader (or the next start after a crash) sees the old file or
/// the whole new one, never half of it. False when any step fails; the file
/// beside it is removed and `file` is left as it was.
[[nodiscard]] bool replaceFile(const std::filesystem::path& file,
                               std::initializer_list<std::span<const unsigned char>> parts);

}  // namespace platform
