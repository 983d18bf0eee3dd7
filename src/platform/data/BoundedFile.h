#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace platform {

/// Reads the whole of a regular file of at most `limit` bytes into `text`.
/// False with `error` set ("is a folder", "is larger than 8 MB", the system's
/// reason) otherwise: a folder, a device such as /dev/zero or a file that no
/// real one reaches is refused before it fills memory.
bool readBoundedFile(const std::filesystem::path& file, std::size_t limit, std::string& text,
                     std::string& error);

/// `bytes` as a message says it: "8 MB", "64 KB", "100 bytes".
[[nodiscard]] std::string byteCount(std::size_t bytes);

}  // namespace platform
