/*
 * Moves or copies a damaged database out of the way under a timestamped name that nothing occupies
 * yet. Both operations first pick that name, then rename or copy, and sync the folder last, once
 * every file step has succeeded. A failed rename or copy comes back as text in the result rather
 * than as an exception.
 */
#include "platform/store/StoreFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <ctime>
#include <system_error>

namespace platform::store_files {

namespace fs = std::filesystem;

namespace {

// The main name and both side names must be free, because a POSIX rename silently replaces an
// existing file and would destroy an earlier kept set.
bool setIsFree(const fs::path& main) {
  if (occupied(main)) {
    return false;
  }
  for (std::string_view suffix : kSideSuffixes) {
    if (occupied(sidePath(main, suffix))) {
      return false;
    }
  }
  return true;
}

fs::path freeAsideName(const fs::path& main) {
  const std::string base = main.string() + damagedSuffix();
  fs::path path = base;
  // Two damaged stores within one second get numbered names.
  for (int n = 2; !setIsFree(path); ++n) {
    // The first try has no number, so a second set within the same second ends in "-2" and a third
    // in "-3".
    path = base + "-" + std::to_string(n);
  }
  return path;
}

}  // namespace

fs::path sidePath(const fs::path& main, std::string_view suffix) {
  fs::path side = main;
  side += std::string(suffix);
  return side;
}

bool occupied(const fs::path& path) noexcept {
  std::error_code error;
  return fs::symlink_status(path, error).type() != fs::file_type::not_found && !error;
}

MovedAside moveAside(const fs::path& main) {
  MovedAside moved;
  moved.path = freeAsideName(main);
  std::error_code error;
  if (occupied(main)) {
    fs::rename(main, moved.path, error);
    if (error) {
      moved.error = "cannot rename " + main.string() + ": " + error.message();
      return moved;
    }
  }
  for (std::string_view suffix : kSideSuffixes) {
    const fs::path side = sidePath(main, suffix);
    if (!occupied(side)) {
      continue;
    }
    // The suffix goes after the new main name, so SQLite can still pair a journal with its
    // database.
    fs::rename(side, sidePath(moved.path, suffix), error);
    if (error) {
      moved.error = "cannot rename " + side.string() + ": " + error.message();
      return moved;
    }
    moved.sides.emplace_back(suffix);
  }
  syncFolder(main.parent_path());
  return moved;
}

CopiedAside copyAside(const fs::path& main) {
  CopiedAside copied;
  copied.path = freeAsideName(main);
  std::error_code error;
  fs::copy_file(main, copied.path, error);
  if (error) {
    // The message is built first, since remove() reuses `error` and would overwrite the reason.
    copied.error = "cannot copy " + main.string() + ": " + error.message();
    fs::remove(copied.path, error);
    return copied;
  }
  syncFolder(main.parent_path());
  return copied;
}

void syncFolder(const fs::path& folder) noexcept {
  // parent_path() of a bare file name is empty, which here means the current folder.
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    static_cast<void>(::fsync(fd));
    ::close(fd);
  }
}

std::string damagedSuffix() {
  const std::time_t now = std::time(nullptr);
  std::tm parts{};
  gmtime_r(&now, &parts);
  char text[32];
  const std::size_t length = std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &parts);
  return ".damaged-" + std::string(text, length);
}

}  // namespace platform::store_files
