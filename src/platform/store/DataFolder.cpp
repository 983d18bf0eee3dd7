/*
 * Finds the per-user data folder and guards it with a non-blocking flock. The lock lives as long
 * as the descriptor in `fd_`, where -1 means not held, and moving the object hands the descriptor
 * on.
 */
#include "platform/store/DataFolder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <utility>

namespace platform {

std::filesystem::path defaultDataFolder() {
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  if (dataHome != nullptr && dataHome[0] == '/') {
    return std::filesystem::path(dataHome) / "squadrun";
  }
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') {
    return std::filesystem::path(home) / ".local" / "share" / "squadrun";
  }
  return {};
}

DataFolderLock DataFolderLock::take(const std::filesystem::path& folder) {
  DataFolderLock lock;
  std::error_code error;
  // The error is not looked at: if the folder is still missing, the open below fails and gives the
  // reason.
  std::filesystem::create_directories(folder, error);
  // O_CLOEXEC keeps a program started from this one from inheriting the descriptor and holding the
  // lock on.
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    lock.error_ = "cannot open the folder " + folder.string() + ": " + std::strerror(errno);
    return lock;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Only EWOULDBLOCK means that someone else has the lock; other failures leave the flag false.
    lock.takenByAnother_ = errno == EWOULDBLOCK;
    lock.error_ = "cannot lock the folder " + folder.string() + ": " + std::strerror(errno);
    ::close(fd);
    return lock;
  }
  lock.fd_ = fd;
  return lock;
}

DataFolderLock::DataFolderLock(DataFolderLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      takenByAnother_(other.takenByAnother_),
      error_(std::move(other.error_)) {}

DataFolderLock& DataFolderLock::operator=(DataFolderLock&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) {
      ::close(fd_);
    }
    fd_ = std::exchange(other.fd_, -1);
    takenByAnother_ = other.takenByAnother_;
    error_ = std::move(other.error_);
  }
  return *this;
}

DataFolderLock::~DataFolderLock() {
  if (fd_ >= 0) {
    ::close(fd_);  // closing the last descriptor lets go of the lock
  }
}

}  // namespace platform
