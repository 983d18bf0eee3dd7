#include "platform/store/SqliteSettingsStore.h"

#include <sqlite3.h>

#include <fstream>
#include <limits>
#include <system_error>

#include "platform/store/EntrySeal.h"
#include "platform/store/StoreFiles.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

// "SqRn" in the file header: a database of another program is no store of ours.
constexpr std::int64_t kApplicationId = 0x5371526E;
constexpr std::int64_t kFormatVersion = 1;
constexpr const char* kSchema =
    "CREATE TABLE settings (key TEXT NOT NULL PRIMARY KEY, value INTEGER NOT NULL,"
    " seal INTEGER NOT NULL) WITHOUT ROWID";
constexpr const char* kUpsert =
    "INSERT INTO settings (key, value, seal) VALUES (?1, ?2, ?3)"
    " ON CONFLICT (key) DO UPDATE SET value = excluded.value, seal = excluded.seal";

std::string messageOf(sqlite3* db) {
  return db != nullptr ? sqlite3_errmsg(db) : "out of memory";
}

bool exec(sqlite3* db, const char* sql, std::string& error) {
  if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
    error = messageOf(db);
    return false;
  }
  return true;
}

/// A statement that is finalised however the function using it ends.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql) {
    prepared_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) == SQLITE_OK;
  }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  ~Statement() { sqlite3_finalize(stmt_); }
  [[nodiscard]] bool prepared() const noexcept { return prepared_; }
  [[nodiscard]] sqlite3_stmt* get() const noexcept { return stmt_; }

 private:
  sqlite3_stmt* stmt_ = nullptr;
  bool prepared_ = false;
};

/// The first column of the first row of `sql`, as an integer.
bool queryInt(sqlite3* db, const char* sql, std::int64_t& out, std::string& error) {
  Statement statement(db, sql);
  if (!statement.prepared() || sqlite3_step(statement.get()) != SQLITE_ROW) {
    error = messageOf(db);
    return false;
  }
  out = sqlite3_column_int64(statement.get(), 0);
  return true;
}

/// A connection that is closed however the function using it ends.
class Connection {
 public:
  Connection() = default;
  Connection(const fs::path& file, int flags, const std::string& vfs) { open(file, flags, vfs); }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  ~Connection() { close(); }

  bool open(const fs::path& file, int flags, const std::string& vfs) {
    close();
    opened_ = sqlite3_open_v2(file.c_str(), &db_, flags | SQLITE_OPEN_NOFOLLOW,
                              vfs.empty() ? nullptr : vfs.c_str()) == SQLITE_OK;
    return opened_;
  }
  void close() noexcept {
    sqlite3_close_v2(db_);
    db_ = nullptr;
    opened_ = false;
  }
  [[nodiscard]] bool opened() const noexcept { return opened_; }
  [[nodiscard]] sqlite3* get() const noexcept { return db_; }
  sqlite3* release() noexcept {
    sqlite3* db = db_;
    db_ = nullptr;
    opened_ = false;
    return db;
  }

 private:
  sqlite3* db_ = nullptr;
  bool opened_ = false;
};

/// Whether the file starts with a whole SQLite header; SQLite itself takes a
/// file shorter than one page for an empty database.
bool hasDatabaseHeader(const fs::path& file) {
  constexpr std::string_view kMagic("SQLite format 3\0", 16);
  std::ifstream in(file, std::ios::binary);
  char header[100] = {};
  in.read(header, sizeof header);
  return in.gcount() == sizeof header && std::string_view(header, kMagic.size()) == kMagic;
}

/// Why the database open in `db`, read from `file`, is not a store of ours, or
/// empty when it is one. The first read rolls back a journal beside it.
std::string inspect(sqlite3* db, const fs::path& file) {
  std::string error;
  std::int64_t applicationId = 0;
  if (!queryInt(db, "PRAGMA application_id", applicationId, error)) {
    switch (sqlite3_errcode(db)) {
      case SQLITE_NOTADB:
        return "it is not a database (" + error + ")";
      case SQLITE_CORRUPT:
        return "it is damaged (" + error + ")";
      default:
        return "it cannot be read (" + error + ")";
    }
  }
  if (!hasDatabaseHeader(file)) {
    return "it is not a database (its header is cut short)";
  }
  if (applicationId != kApplicationId) {
    return "it is a database of another program";
  }
  std::int64_t version = 0;
  if (!queryInt(db, "PRAGMA user_version", version, error)) {
    return "its header cannot be read (" + error + ")";
  }
  if (version != kFormatVersion) {
    return "it has the unknown format version " + std::to_string(version);
  }
  Statement check(db, "PRAGMA quick_check(1)");
  if (!check.prepared() || sqlite3_step(check.get()) != SQLITE_ROW) {
    return "its integrity check cannot run (" + messageOf(db) + ")";
  }
  const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
  if (verdict == nullptr || std::string_view(verdict) != "ok") {
    return std::string("it is damaged (integrity check: ") + (verdict ? verdict : "no answer") +
           ")";
  }
  Statement schema(db, "SELECT sql FROM sqlite_schema WHERE name = 'settings'");
  if (!schema.prepared() || sqlite3_step(schema.get()) != SQLITE_ROW) {
    return "it holds no settings table";
  }
  const auto* sql = reinterpret_cast<const char*>(sqlite3_column_text(schema.get(), 0));
  if (sql == nullptr || std::string_view(sql) != kSchema) {
    return "its settings table has another shape";
  }
  return {};
}

/// Why the file in place cannot be used as a store, or empty when it can; then
/// `db` may be left open on it. `error` says why it could not even be looked at.
std::string damageOf(const fs::path& file, const std::string& vfs, Connection& db,
                     std::string& error) {
  std::error_code fsError;
  const fs::file_status status = fs::symlink_status(file, fsError);
  const bool present = status.type() != fs::file_type::not_found;
  if (present && status.type() != fs::file_type::regular) {
    return status.type() == fs::file_type::directory ? "a folder stands in its place"
                                                     : "it is not a regular file";
  }
  if (store_files::occupied(store_files::sidePath(file, "-wal"))) {
    // The store keeps a rollback journal: a -wal file beside it was written by
    // something else, and SQLite would replay it over the store.
    return "a -wal file lies beside it that the game did not write";
  }
  const fs::path journal = store_files::sidePath(file, "-journal");
  if (!present) {
    return store_files::occupied(journal) ? "its -journal file lies there without it"
                                          : std::string();
  }
  if (fs::file_size(file, fsError) == 0 && !fsError) {
    return "the file is empty";
  }
  if (!store_files::occupied(journal)) {
    // Reading the store changes nothing; when it is sound, it stays open.
    if (!db.open(file, SQLITE_OPEN_READWRITE, vfs)) {
      return "it cannot be opened (" + messageOf(db.get()) + ")";
    }
    std::string damage = inspect(db.get(), file);
    if (!damage.empty()) {
      db.close();
    }
    return damage;
  }
  // With a journal beside it, look at a copy: reading the store rolls the
  // journal back, and a damaged set must stay as it was found.
  const fs::path probe = file.parent_path() / "settings.db.probe";
  fs::remove_all(probe, fsError);
  fs::create_directory(probe, fsError);
  const fs::path copy = probe / file.filename();
  fs::copy_file(file, copy, fsError);
  if (!fsError) {
    fs::copy_file(journal, store_files::sidePath(copy, "-journal"), fsError);
  }
  std::string damage;
  if (fsError) {
    error = "cannot copy it to look at it (" + fsError.message() + ")";
  } else {
    Connection probeDb(copy, SQLITE_OPEN_READWRITE, vfs);
    damage = probeDb.opened() ? inspect(probeDb.get(), copy)
                              : "it cannot be opened (" + messageOf(probeDb.get()) + ")";
  }
  fs::remove_all(probe, fsError);
  return damage;
}

std::string typeName(int type) {
  switch (type) {
    case SQLITE_INTEGER:
      return "an integer";
    case SQLITE_FLOAT:
      return "a real number";
    case SQLITE_TEXT:
      return "text";
    case SQLITE_BLOB:
      return "a blob";
    default:
      return "nothing";
  }
}

}  // namespace

std::unique_ptr<SqliteSettingsStore> SqliteSettingsStore::open(const fs::path& folder,
                                                               SqliteStoreOptions options) {
  std::unique_ptr<SqliteSettingsStore> store(new SqliteSettingsStore(folder, std::move(options)));
  std::string error;
  if (!store->openFile(true, error)) {
    store->report("cannot open the settings store " + store->file_.string() + ": " + error +
                  "; progress stays in memory and each save tries again");
  }
  return store;
}

SqliteSettingsStore::SqliteSettingsStore(fs::path folder, SqliteStoreOptions options)
    : SettingsStore(options.report),
      folder_(std::move(folder)),
      file_(folder_ / kFileName),
      options_(std::move(options)) {}

SqliteSettingsStore::~SqliteSettingsStore() {
  close();
}

void SqliteSettingsStore::close() noexcept {
  sqlite3_finalize(upsert_);
  upsert_ = nullptr;
  sqlite3_close_v2(db_);
  db_ = nullptr;
}

bool SqliteSettingsStore::openFile(bool loadValues, std::string& error) {
  std::error_code fsError;
  fs::create_directories(folder_, fsError);
  if (fsError) {
    error = "cannot make the folder " + folder_.string() + " (" + fsError.message() + ")";
    return false;
  }
  Connection db;
  const std::string damage = damageOf(file_, options_.vfs, db, error);
  if (!error.empty()) {
    return false;
  }
  if (!damage.empty()) {
    const store_files::MovedAside moved = store_files::moveAside(file_);
    if (!moved.error.empty()) {
      error = "it is damaged (" + damage + ") and cannot be moved aside: " + moved.error;
      return false;
    }
    std::string sides;
    for (const std::string& suffix : moved.sides) {
      sides += sides.empty() ? " with its " : " and ";
      sides += suffix;
    }
    report("the settings store " + file_.string() + " cannot be read: " + damage +
           "; moved it to " + moved.path.string() + sides + " and started an empty store");
  }
  if (!db.opened()) {
    if (!store_files::occupied(file_) && !createFile(error)) {
      return false;
    }
    if (!db.open(file_, SQLITE_OPEN_READWRITE, options_.vfs)) {
      error = messageOf(db.get());
      return false;
    }
  }
  sqlite3_busy_timeout(db.get(), 1000);
  // The rollback journal lives only during a flush; a -wal file is never ours.
  if (!exec(db.get(), "PRAGMA journal_mode = DELETE; PRAGMA synchronous = FULL", error)) {
    return false;
  }
  if (sqlite3_prepare_v3(db.get(), kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr) !=
      SQLITE_OK) {
    error = messageOf(db.get());
    return false;
  }
  db_ = db.release();
  if (loadValues) {
    this->loadValues();
  }
  return true;
}

bool SqliteSettingsStore::createFile(std::string& error) {
  // Made under another name and renamed when complete, so that a crash while
  // making it never leaves a half-made store behind.
  const fs::path fresh = folder_ / "settings.db.new";
  std::error_code fsError;
  fs::remove(fresh, fsError);
  fs::remove(store_files::sidePath(fresh, "-journal"), fsError);
  {
    Connection db(fresh, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, options_.vfs);
    if (!db.opened()) {
      error = messageOf(db.get());
      return false;
    }
    const std::string setup =
        "PRAGMA journal_mode = DELETE; PRAGMA synchronous = FULL;"
        " PRAGMA application_id = " +
        std::to_string(kApplicationId) +
        "; PRAGMA user_version = " + std::to_string(kFormatVersion) + "; BEGIN; " + kSchema +
        "; COMMIT";
    if (!exec(db.get(), setup.c_str(), error)) {
      return false;
    }
  }
  fs::rename(fresh, file_, fsError);
  if (fsError) {
    error = "cannot rename " + fresh.string() + " (" + fsError.message() + ")";
    return false;
  }
  store_files::syncFolder(folder_);
  return true;
}

void SqliteSettingsStore::loadValues() {
  Statement rows(db_, "SELECT key, value, seal, typeof(key), typeof(value) FROM settings");
  if (!rows.prepared()) {
    report("cannot read the settings store " + file_.string() + ": " + messageOf(db_));
    return;
  }
  int rc;
  while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW) {
    sqlite3_stmt* row = rows.get();
    if (sqlite3_column_type(row, 0) != SQLITE_TEXT) {
      report("the settings store " + file_.string() + " holds an entry whose key is " +
             typeName(sqlite3_column_type(row, 0)) + "; ignored");
      continue;
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
    std::string key(text, static_cast<std::size_t>(sqlite3_column_bytes(row, 0)));
    const std::string where = "the settings store " + file_.string() + ": entry \"" + key + "\"";
    const int type = sqlite3_column_type(row, 1);
    if (type != SQLITE_INTEGER) {
      report(where + " holds " + typeName(type) + ", not an integer; treated as missing");
      continue;
    }
    const std::int64_t wide = sqlite3_column_int64(row, 1);
    if (wide < std::numeric_limits<std::int32_t>::min() ||
        wide > std::numeric_limits<std::int32_t>::max()) {
      report(where + " holds " + std::to_string(wide) +
             ", outside 32-bit integers; treated as missing");
      continue;
    }
    const auto value = static_cast<std::int32_t>(wide);
    if (sqlite3_column_type(row, 2) != SQLITE_INTEGER ||
        sqlite3_column_int64(row, 2) != entrySeal(key, value)) {
      report(where + " was not written by the game (its seal does not match); treated as missing");
      continue;
    }
    loadValue(std::move(key), value);
  }
  if (rc != SQLITE_DONE) {
    report("cannot read all of the settings store " + file_.string() + ": " + messageOf(db_));
  }
}

bool SqliteSettingsStore::commit(std::span<const Change> changes) {
  std::string error;
  if (db_ == nullptr && !openFile(false, error)) {
    report("could not save settings to " + file_.string() + ": " + error + "; " +
           std::to_string(changes.size()) + " values stay in memory and the next save tries again");
    return false;
  }
  bool ok = exec(db_, "BEGIN IMMEDIATE", error);
  for (std::size_t i = 0; ok && i < changes.size(); ++i) {
    const Change& change = changes[i];
    sqlite3_bind_text(upsert_, 1, change.key.data(), static_cast<int>(change.key.size()),
                      SQLITE_STATIC);
    sqlite3_bind_int(upsert_, 2, change.value);
    sqlite3_bind_int64(upsert_, 3, entrySeal(change.key, change.value));
    if (sqlite3_step(upsert_) != SQLITE_DONE) {
      error = messageOf(db_);
      ok = false;
    }
    sqlite3_reset(upsert_);
  }
  sqlite3_clear_bindings(upsert_);
  ok = ok && exec(db_, "COMMIT", error);
  if (ok) {
    return true;
  }
  if (sqlite3_get_autocommit(db_) == 0) {
    std::string ignored;
    exec(db_, "ROLLBACK", ignored);
  }
  report("could not save settings to " + file_.string() + ": " + error + "; " +
         std::to_string(changes.size()) + " values stay in memory and the next save tries again");
  return false;
}

}  // namespace platform
