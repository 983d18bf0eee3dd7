#include "platform/data/BoundedFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>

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

namespace {

// Closes the file it holds when it goes.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) noexcept : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) {
      ::close(fd_);
    }
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  [[nodiscard]] int get() const noexcept { return fd_; }

 private:
  int fd_;
};

}  // namespace

bool readBoundedFile(const std::filesystem::path& file, std::size_t limit, std::string& text,
                     std::string& error) {
  // One open and one look at what was opened: a start reads dozens of files,
  // and in a browser every call on a path walks emscripten's file tree again.
  // Without blocking, so that a pipe with no writer is refused, not waited on.
  const FileDescriptor in(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (in.get() < 0) {
    const int why = errno;
    error = why == ENOENT || why == ENOTDIR
                ? "there is no file " + file.string()
                : "cannot read " + file.string() + ": " + std::strerror(why);
    return false;
  }
  struct stat status {};
  if (::fstat(in.get(), &status) != 0) {
    const int why = errno;
    error = "cannot read " + file.string() + ": " + std::strerror(why);
    return false;
  }
  if (S_ISDIR(status.st_mode)) {
    error = file.string() + " is a folder, not a file";
    return false;
  }
  if (!S_ISREG(status.st_mode)) {
    error = file.string() + " is not a regular file";
    return false;
  }
  // Read up to one byte past the limit rather than trust the size told
  // beforehand (the file may grow while it is read), in pieces: a buffer of the
  // limit's size for every file would cost its pages in memory and time.
  text.clear();
  const auto told = static_cast<std::uintmax_t>(std::max<off_t>(status.st_size, 0));
  text.reserve(static_cast<std::size_t>(std::min<std::uintmax_t>(told, limit) + 1));
  std::array<char, 16 * 1024> piece;
  while (text.size() <= limit) {
    const std::size_t want = std::min(piece.size(), limit + 1 - text.size());
    const ssize_t got = ::read(in.get(), piece.data(), want);
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got < 0) {
      const int why = errno;
      text.clear();
      error = "cannot read " + file.string() + ": " + std::strerror(why);
      return false;
    }
    if (got == 0) {
      break;
    }
    text.append(piece.data(), static_cast<std::size_t>(got));
  }
  if (text.size() > limit) {
    text.clear();
    error = file.string() + " is larger than " + byteCount(limit) +
            ", more than any file of the game holds";
    return false;
  }
  return true;
}

}  // namespace platform
