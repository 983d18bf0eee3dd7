#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/store/SettingsStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

struct SqliteStoreOptions {
  /// Where damaged files, failed flushes and foreign entries are reported.
  StoreReport report = reportToHook();
  /// The SQLite file layer to use by name; empty for the system's. Tests pass
  /// one that fails writes, to play a full disk.
  std::string vfs;
};

/// The settings store in `settings.db`, an SQLite file in the game's data folder.
///
/// Every value is read into memory at open. A flush writes the changed values
/// in one transaction with synchronous=FULL and a rollback journal, so a crash
/// leaves the values of the last completed flush. Each entry carries a seal of
/// its key and value: an entry the game did not write is treated as missing.
/// A file that is not a readable store is moved aside with its side files,
/// byte for byte, and the store starts empty.
class SqliteSettingsStore final : public SettingsStore {
 public:
  static constexpr const char* kFileName = "settings.db";

  /// Opens settings.db in `folder`, making the folder and the file when they
  /// are missing. Never fails: when the file cannot be made or opened the store
  /// keeps its values in memory, and each flush says so and tries again.
  [[nodiscard]] static std::unique_ptr<SqliteSettingsStore> open(
      const std::filesystem::path& folder, SqliteStoreOptions options = {});

  /// Closes the file without a flush: what was not flushed is lost, as in a crash.
  ~SqliteSettingsStore() override;

  [[nodiscard]] const std::filesystem::path& file() const noexcept { return file_; }
  /// Whether the file is open; false while the store lives in memory only.
  [[nodiscard]] bool isOpen() const noexcept { return db_ != nullptr; }

 protected:
  bool commit(std::span<const Change> changes) override;

 private:
  SqliteSettingsStore(std::filesystem::path folder, SqliteStoreOptions options);

  /// Brings the folder to a usable store file and opens it; false with `error` set.
  bool openFile(bool loadValues, std::string& error);
  bool createFile(std::string& error);
  void loadValues();
  void close() noexcept;

  std::filesystem::path folder_;
  std::filesystem::path file_;
  SqliteStoreOptions options_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
};

}  // namespace platform
