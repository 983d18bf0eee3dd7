#include "platform/data/BoundedFile.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

namespace platform {

std::string byteCount(std::size_t bytes) {
  constexpr std::size_t kKilo = 1024;
  if (bytes >= kKilo * kKilo && bytes % (kKilo * kKilo) == 0) {
    return std::to_string(bytes / (kKilo * kKilo)) + " MB";
  }
  if (bytes >= kKilo && bytes % kKilo == 0) {
    return std::to_string(bytes / kKilo) + " KB";
  }
  return std::to_string(bytes) + " bytes";
}

bool readBoundedFile(const std::filesystem::path& file, std::size_t limit, std::string& text,
                     std::string& error) {
  namespace fs = std::filesystem;
  std::error_code fsError;
  const fs::file_status status = fs::status(file, fsError);
  if (status.type() == fs::file_type::not_found) {
    error = "there is no file " + file.string();
    return false;
  }
  if (fsError) {
    error = "cannot read " + file.string() + ": " + fsError.message();
    return false;
  }
  if (status.type() == fs::file_type::directory) {
    error = file.string() + " is a folder, not a file";
    return false;
  }
  if (status.type() != fs::file_type::regular) {
    error = file.string() + " is not a regular file";
    return false;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot read " + file.string() + ": " + std::strerror(errno);
    return false;
  }
  // Read up to one byte past the limit rather than trust the size told
  // beforehand (the file may grow while it is read), in pieces: a buffer of the
  // limit's size for every file would cost its pages in memory and time.
  const std::uintmax_t told = fs::file_size(file, fsError);
  text.clear();
  text.reserve(fsError ? 0 : static_cast<std::size_t>(std::min<std::uintmax_t>(told, limit) + 1));
  std::array<char, 16 * 1024> piece;
  while (text.size() <= limit && in) {
    const std::size_t want = std::min(piece.size(), limit + 1 - text.size());
    in.read(piece.data(), static_cast<std::streamsize>(want));
    text.append(piece.data(), static_cast<std::size_t>(in.gcount()));
  }
  const std::size_t got = text.size();
  if (in.bad()) {
    error = "cannot read " + file.string() + ": " + std::strerror(errno);
    return false;
  }
  if (got > limit) {
    text.clear();
    error = file.string() + " is larger than " + byteCount(limit) +
            ", more than any file of the game holds";
    return false;
  }
  return true;
}

}  // namespace platform
