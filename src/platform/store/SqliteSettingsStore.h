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
  /// How long opening waits for another program's lock on the file before
  /// leaving it alone for this run, in milliseconds.
  int openWaitMs = 5000;
};

/// The settings store in `settings.db`, an SQLite file in the game's data folder.
///
/// Every value is read into memory at open. A flush writes the changed values
/// in one transaction with synchronous=FULL and a rollback journal, so a crash
/// leaves the values of the last completed flush. Each entry carries a seal of
/// its key and value: an entry the game did not write is treated as missing,
/// reported once, and removed after a copy of the file as found is kept.
///
/// Only a file proven not to be a store of ours (no SQLite header, another
/// program's, a failed integrity check, a schema with anything besides our
/// table) is damaged: it is moved aside with its side files, byte for byte,
/// and the store starts empty. A file that cannot be read now (locked by
/// another program past the wait, no permission, read-only) is left as it is:
/// the store keeps this run's progress in memory and says so once.
/// Every connection waits for other programs' locks before failing.
class SqliteSettingsStore final : public SettingsStore {
 public:
  static constexpr const char* kFileName = "settings.db";

  /// Opens settings.db in `folder`, making the folder and the file when they
  /// are missing. Never fails: when the file cannot be used the store keeps
  /// its values in memory for this run, says so once, and every flush returns
  /// false without touching the file.
  [[nodiscard]] static std::unique_ptr<SqliteSettingsStore> open(
      const std::filesystem::path& folder, SqliteStoreOptions options = {});

  /// Closes the file without a flush: what was not flushed is lost, as in a crash.
  ~SqliteSettingsStore() override;

  [[nodiscard]] const std::filesystem::path& file() const noexcept { return file_; }
  /// Whether the file is open; false when this run's progress lives in memory only.
  [[nodiscard]] bool isOpen() const noexcept { return db_ != nullptr; }

 protected:
  bool commit(std::span<const Change> changes) override;

 private:
  SqliteSettingsStore(std::filesystem::path folder, SqliteStoreOptions options);

  /// Brings the folder to a usable store file, opens it and reads its values;
  /// false with `error` set, the file then left as it is.
  bool openFile(std::string& error);
  bool createFile(std::string& error);
  bool loadValues(std::string& error);
  void close() noexcept;

  std::filesystem::path folder_;
  std::filesystem::path file_;
  SqliteStoreOptions options_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
};

}  // namespace platform
