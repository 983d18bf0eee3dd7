#include "platform/data/BoundedFile.h"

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
  // Read one byte past the limit rather than trust the size told beforehand:
  // the file may grow while it is read.
  text.assign(limit + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  const auto got = static_cast<std::size_t>(in.gcount());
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
  text.resize(got);
  return true;
}

}  // namespace platform
