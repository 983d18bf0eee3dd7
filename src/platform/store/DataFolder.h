#pragma once

#include <filesystem>
#include <string>

namespace platform {

/// The game's data folder: $XDG_DATA_HOME/squadrun, or ~/.local/share/squadrun
/// when XDG_DATA_HOME is unset or not absolute. Empty when neither can be told.
[[nodiscard]] std::filesystem::path defaultDataFolder();

/// Keeps a second copy of the game off a data folder while one plays from it:
/// two games writing one store would each overwrite the other's progress with
/// their own. An advisory lock on the folder itself, so no file is added, and
/// the system lets go of it when the process ends, however it ends.
class DataFolderLock {
 public:
  /// Takes the lock on `folder`, making the folder when it is missing.
  [[nodiscard]] static DataFolderLock take(const std::filesystem::path& folder);

  DataFolderLock() = default;
  DataFolderLock(DataFolderLock&& other) noexcept;
  DataFolderLock& operator=(DataFolderLock&& other) noexcept;
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;
  ~DataFolderLock();

  [[nodiscard]] bool held() const noexcept { return fd_ >= 0; }
  /// Another process holds the folder: this one must not use it.
  [[nodiscard]] bool takenByAnother() const noexcept { return takenByAnother_; }
  /// Why the lock could not be taken (the folder cannot be made or opened);
  /// the store then says what it can do without the folder.
  [[nodiscard]] const std::string& error() const noexcept { return error_; }

 private:
  int fd_ = -1;
  bool takenByAnother_ = false;
  std::string error_;
};

}  // namespace platform
