#include "platform/store/SqliteSettingsStore.h"

#include <sqlite3.h>

#include <cstdio>
#include <fstream>
#include <limits>
#include <system_error>

#include "platform/store/EntrySeal.h"
#include "platform/store/SqliteMemory.h"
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
  /// Ends the statement before its owner does, letting go of its read.
  void finish() noexcept {
    sqlite3_finalize(stmt_);
    stmt_ = nullptr;
  }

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

/// How long a flush waits for another program's lock on the file, in
/// milliseconds; a flush that fails is tried again by the next one.
constexpr int kFlushWaitMs = 2000;

/// A connection that is closed however the function using it ends. Every
/// connection waits for locks held by others instead of failing at once.
class Connection {
 public:
  Connection() = default;
  Connection(const fs::path& file, int flags, const SqliteStoreOptions& options) {
    open(file, flags, options);
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  ~Connection() { close(); }

  bool open(const fs::path& file, int flags, const SqliteStoreOptions& options) {
    close();
    const std::string& vfs = options.vfs;
    store_detail::usePooledSqliteMemory();
    opened_ = sqlite3_open_v2(file.c_str(), &db_, flags | SQLITE_OPEN_NOFOLLOW,
                              vfs.empty() ? nullptr : vfs.c_str()) == SQLITE_OK;
    if (db_ != nullptr) {
      sqlite3_busy_timeout(db_, options.openWaitMs);
    }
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

/// What looking at the file in place found.
struct Finding {
  enum class Kind {
    Sound,        ///< a store of ours, or nothing yet: use it
    Damaged,      ///< proven not to be a store of ours: move it aside
    Unavailable,  ///< cannot be looked at now (busy, no permission): leave it alone
  };
  Kind kind = Kind::Sound;
  std::string reason;
};

Finding damaged(std::string reason) {
  return {Finding::Kind::Damaged, std::move(reason)};
}
Finding unavailable(std::string reason) {
  return {Finding::Kind::Unavailable, std::move(reason)};
}

/// Only these answers of SQLite prove that the bytes are not a database;
/// every other failure (busy, locked, permission, I/O) says nothing about them.
bool provesDamage(int code) noexcept {
  const int primary = code & 0xFF;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

Finding failedQuery(sqlite3* db, const std::string& error) {
  const int code = sqlite3_extended_errcode(db);
  if ((code & 0xFF) == SQLITE_NOTADB) {
    return damaged("it is not a database (" + error + ")");
  }
  if (provesDamage(code)) {
    return damaged("it is damaged (" + error + ")");
  }
  return unavailable("it cannot be read now (" + error + ")");
}

/// Whether the file starts with a whole SQLite header; SQLite itself takes a
/// file shorter than one page for an empty database.
bool hasDatabaseHeader(const fs::path& file) {
  constexpr std::string_view kMagic("SQLite format 3\0", 16);
  std::ifstream in(file, std::ios::binary);
  char header[100] = {};
  in.read(header, sizeof header);
  return in.gcount() == sizeof header && std::string_view(header, kMagic.size()) == kMagic;
}

/// What the database open in `db`, read from `file`, is. Reads only; a
/// connection opened read-only refuses to roll back a journal left by a crash
/// (SQLITE_READONLY_ROLLBACK), which `rollbackNeeded` then reports.
Finding inspect(sqlite3* db, const fs::path& file, bool* rollbackNeeded = nullptr) {
  std::string error;
  std::int64_t applicationId = 0;
  if (!queryInt(db, "PRAGMA application_id", applicationId, error)) {
    if (rollbackNeeded != nullptr && sqlite3_extended_errcode(db) == SQLITE_READONLY_ROLLBACK) {
      *rollbackNeeded = true;
      return {};
    }
    return failedQuery(db, error);
  }
  if (!hasDatabaseHeader(file)) {
    return damaged("it is not a database (its header is cut short)");
  }
  if (applicationId != kApplicationId) {
    return damaged("it is a database of another program");
  }
  std::int64_t version = 0;
  std::int64_t pages = 0;
  std::int64_t pageSize = 0;
  if (!queryInt(db, "PRAGMA user_version", version, error) ||
      !queryInt(db, "PRAGMA page_count", pages, error) ||
      !queryInt(db, "PRAGMA page_size", pageSize, error)) {
    return failedQuery(db, error);
  }
  if (version != kFormatVersion) {
    return damaged("it has the unknown format version " + std::to_string(version));
  }
  // SQLite reads the missing end of a file cut short as zeros, which the
  // integrity check does not always notice; a store of ours is whole pages.
  std::error_code fsError;
  const std::uintmax_t size = fs::file_size(file, fsError);
  if (fsError) {
    return unavailable("its size cannot be read (" + fsError.message() + ")");
  }
  if (size != static_cast<std::uintmax_t>(pages * pageSize)) {
    return damaged("it is damaged (" + std::to_string(size) + " bytes where its header counts " +
                   std::to_string(pages) + " pages of " + std::to_string(pageSize) + ")");
  }
  {
    Statement check(db, "PRAGMA integrity_check(1)");
    if (!check.prepared() || sqlite3_step(check.get()) != SQLITE_ROW) {
      return failedQuery(db, messageOf(db));
    }
    const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
    if (verdict == nullptr || std::string_view(verdict) != "ok") {
      return damaged(std::string("it is damaged (integrity check: ") +
                     (verdict ? verdict : "no answer") + ")");
    }
  }
  // Exactly our one table: a trigger, view or index of someone else's would
  // run with every write the game makes.
  Statement schema(db, "SELECT type, name, tbl_name, sql FROM sqlite_schema");
  if (!schema.prepared()) {
    return failedQuery(db, messageOf(db));
  }
  int objects = 0;
  bool ours = false;
  int rc;
  while ((rc = sqlite3_step(schema.get())) == SQLITE_ROW) {
    ++objects;
    const auto text = [&schema](int column) {
      const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(schema.get(), column));
      return std::string_view(value != nullptr ? value : "");
    };
    ours = ours || (text(0) == "table" && text(1) == "settings" && text(2) == "settings" &&
                    text(3) == kSchema);
  }
  if (rc != SQLITE_DONE) {
    return failedQuery(db, messageOf(db));
  }
  if (!ours) {
    return damaged(objects == 0 ? "it holds no settings table"
                                : "its settings table has another shape");
  }
  if (objects != 1) {
    return damaged("it holds " + std::to_string(objects - 1) +
                   " schema objects besides the settings table (a trigger, index or view)");
  }
  return {};
}

/// Looks at a copy of the file with its -journal in a folder of its own:
/// reading rolls the journal back, and a damaged set must stay as it was found.
Finding inspectCopy(const fs::path& file, const SqliteStoreOptions& options) {
  const fs::path journal = store_files::sidePath(file, "-journal");
  const fs::path probe = file.parent_path() / "settings.db.probe";
  std::error_code fsError;
  fs::remove_all(probe, fsError);
  fs::create_directory(probe, fsError);
  const fs::path copy = probe / file.filename();
  if (!fsError) {
    fs::copy_file(file, copy, fsError);
  }
  if (!fsError) {
    fs::copy_file(journal, store_files::sidePath(copy, "-journal"), fsError);
  }
  Finding finding;
  if (fsError) {
    finding = unavailable("cannot copy it to look at it (" + fsError.message() + ")");
  } else {
    Connection probeDb(copy, SQLITE_OPEN_READWRITE, options);
    finding = probeDb.opened()
                  ? inspect(probeDb.get(), copy)
                  : unavailable("its copy cannot be opened (" + messageOf(probeDb.get()) + ")");
  }
  fs::remove_all(probe, fsError);
  return finding;
}

/// What the file in place is. Nothing here writes to it.
Finding examine(const fs::path& file, const SqliteStoreOptions& options) {
  std::error_code fsError;
  const fs::file_status status = fs::symlink_status(file, fsError);
  if (fsError && status.type() != fs::file_type::not_found) {
    return unavailable("it cannot be looked at (" + fsError.message() + ")");
  }
  const bool present = status.type() != fs::file_type::not_found;
  if (present && status.type() != fs::file_type::regular) {
    return damaged(status.type() == fs::file_type::directory ? "a folder stands in its place"
                                                             : "it is not a regular file");
  }
  if (store_files::occupied(store_files::sidePath(file, "-wal"))) {
    // The store keeps a rollback journal: a -wal file beside it was written by
    // something else, and SQLite would replay it over the store.
    return damaged("a -wal file lies beside it that the game did not write");
  }
  const fs::path journal = store_files::sidePath(file, "-journal");
  if (!present) {
    return store_files::occupied(journal) ? damaged("its -journal file lies there without it")
                                          : Finding{};
  }
  const std::uintmax_t size = fs::file_size(file, fsError);
  if (fsError) {
    return unavailable("its size cannot be read (" + fsError.message() + ")");
  }
  if (size == 0) {
    return damaged("the file is empty");
  }
  // Read-only, so that looking changes nothing. A -journal of a writer that is
  // still at work is waited for by SQLite's locks; one left by a crash stops
  // the read, and then a copy is looked at.
  Connection db(file, SQLITE_OPEN_READONLY, options);
  if (!db.opened()) {
    return unavailable("it cannot be opened (" + messageOf(db.get()) + ")");
  }
  bool rollbackNeeded = false;
  Finding finding = inspect(db.get(), file, &rollbackNeeded);
  db.close();
  return rollbackNeeded ? inspectCopy(file, options) : finding;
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

/// An entry that cannot be taken as the game's, held by its raw key so that it
/// can be removed once the file as found is kept.
struct ForeignEntry {
  sqlite3_value* key = nullptr;
  std::string message;
};

/// A key as messages show it: bytes outside printable ASCII as \\xNN.
std::string printableKey(std::string_view key) {
  std::string out;
  for (const char c : key) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F && byte != '\\' && byte != '"') {
      out += c;
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      out += escaped;
    }
  }
  return out;
}

/// Keeps a copy of the file as found and removes `foreign` from it, so that
/// each entry is reported at this start and not at every one.
void setAside(sqlite3* db, const fs::path& file, const std::vector<ForeignEntry>& foreign,
              const StoreReport& say) {
  // Said once: the file as found is kept, and the entries leave the store.
  const std::string where = "the settings store " + file.string() + ": ";
  const store_files::CopiedAside kept = store_files::copyAside(file);
  std::string error = kept.error;
  if (error.empty()) {
    Statement remove(db, "DELETE FROM settings WHERE key IS ?1");
    bool ok = remove.prepared() && exec(db, "BEGIN IMMEDIATE", error);
    for (std::size_t i = 0; ok && i < foreign.size(); ++i) {
      if (foreign[i].key == nullptr) {
        continue;  // out of memory copying its key: it stays and is met again next time
      }
      sqlite3_bind_value(remove.get(), 1, foreign[i].key);
      ok = sqlite3_step(remove.get()) == SQLITE_DONE;
      sqlite3_reset(remove.get());
    }
    ok = ok && exec(db, "COMMIT", error);
    if (!ok) {
      error = messageOf(db);
      if (sqlite3_get_autocommit(db) == 0) {
        std::string ignored;
        exec(db, "ROLLBACK", ignored);
      }
    }
  }
  for (const ForeignEntry& entry : foreign) {
    say(where + entry.message + "; treated as missing");
  }
  if (error.empty()) {
    say(where + "the file as found is kept as " + kept.path.string() +
        ", and those entries are removed from the store");
  } else {
    say(where + "those entries stay in the file and are ignored at every start (" + error + ")");
  }
}

}  // namespace

std::unique_ptr<SqliteSettingsStore> SqliteSettingsStore::open(const fs::path& folder,
                                                               SqliteStoreOptions options) {
  std::unique_ptr<SqliteSettingsStore> store(new SqliteSettingsStore(folder, std::move(options)));
  std::string error;
  if (!store->openFile(error)) {
    store->close();
    store->report("cannot use the settings store " + store->file_.string() + ": " + error +
                  "; the file is left as it is and progress will not be saved this time");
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

bool SqliteSettingsStore::openFile(std::string& error) {
  std::error_code fsError;
  fs::create_directories(folder_, fsError);
  if (fsError) {
    error = "cannot make the folder " + folder_.string() + " (" + fsError.message() + ")";
    return false;
  }
  const Finding finding = examine(file_, options_);
  if (finding.kind == Finding::Kind::Unavailable) {
    error = finding.reason;
    return false;
  }
  if (finding.kind == Finding::Kind::Damaged) {
    const store_files::MovedAside moved = store_files::moveAside(file_);
    if (!moved.error.empty()) {
      error = "it is damaged (" + finding.reason + ") and cannot be moved aside: " + moved.error;
      return false;
    }
    std::string sides;
    for (const std::string& suffix : moved.sides) {
      sides += sides.empty() ? " with its " : " and ";
      sides += suffix;
    }
    report("the settings store " + file_.string() + " cannot be read: " + finding.reason +
           "; moved it to " + moved.path.string() + sides + " and started an empty store");
  }
  if (!store_files::occupied(file_) && !createFile(error)) {
    return false;
  }
  Connection db(file_, SQLITE_OPEN_READWRITE, options_);
  if (!db.opened()) {
    error = "it cannot be opened (" + messageOf(db.get()) + ")";
    return false;
  }
  // The rollback journal lives only during a flush; a -wal file is never ours.
  // Setting the journal mode reads the file, rolling back a crashed flush.
  if (!exec(db.get(), "PRAGMA journal_mode = DELETE; PRAGMA synchronous = FULL", error)) {
    return false;
  }
  if (sqlite3_prepare_v3(db.get(), kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr) !=
      SQLITE_OK) {
    error = messageOf(db.get());
    return false;
  }
  db_ = db.release();
  if (!loadValues(error)) {
    return false;
  }
  if (sqlite3_db_readonly(db_, "main") == 1) {
    // The progress read stays in play; nothing can go back into the file.
    error = "it is read-only";
    return false;
  }
  sqlite3_busy_timeout(db_, kFlushWaitMs);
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
    Connection db(fresh, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, options_);
    if (!db.opened()) {
      error = "it cannot be made (" + messageOf(db.get()) + ")";
      return false;
    }
    const std::string setup =
        "PRAGMA journal_mode = DELETE; PRAGMA synchronous = FULL;"
        " PRAGMA application_id = " +
        std::to_string(kApplicationId) +
        "; PRAGMA user_version = " + std::to_string(kFormatVersion) + "; BEGIN; " + kSchema +
        "; COMMIT";
    if (!exec(db.get(), setup.c_str(), error)) {
      error = "it cannot be made (" + error + ")";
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

bool SqliteSettingsStore::loadValues(std::string& error) {
  Statement rows(db_, "SELECT key, value, seal FROM settings");
  if (!rows.prepared()) {
    error = "it cannot be read (" + messageOf(db_) + ")";
    return false;
  }
  // Read whole before anything is taken: a store read in part would have the
  // game write its defaults over the rest.
  std::vector<std::pair<std::string, std::int32_t>> values;
  std::vector<ForeignEntry> foreign;
  const auto release = [&foreign] {
    for (ForeignEntry& entry : foreign) {
      sqlite3_value_free(entry.key);
    }
  };
  int rc;
  while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW) {
    sqlite3_stmt* row = rows.get();
    const auto reject = [&](std::string message) {
      foreign.push_back({sqlite3_value_dup(sqlite3_column_value(row, 0)), std::move(message)});
    };
    if (sqlite3_column_type(row, 0) != SQLITE_TEXT) {
      reject("an entry whose key is " + typeName(sqlite3_column_type(row, 0)));
      continue;
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
    std::string key(text, static_cast<std::size_t>(sqlite3_column_bytes(row, 0)));
    const std::string entry = "entry \"" + printableKey(key) + "\"";
    const int type = sqlite3_column_type(row, 1);
    if (type != SQLITE_INTEGER) {
      reject(entry + " holds " + typeName(type) + ", not an integer");
      continue;
    }
    const std::int64_t wide = sqlite3_column_int64(row, 1);
    if (wide < std::numeric_limits<std::int32_t>::min() ||
        wide > std::numeric_limits<std::int32_t>::max()) {
      reject(entry + " holds " + std::to_string(wide) + ", outside 32-bit integers");
      continue;
    }
    const auto value = static_cast<std::int32_t>(wide);
    if (sqlite3_column_type(row, 2) != SQLITE_INTEGER ||
        sqlite3_column_int64(row, 2) != entrySeal(key, value)) {
      reject(entry + " was not written by the game (its seal does not match)");
      continue;
    }
    values.emplace_back(std::move(key), value);
  }
  if (rc != SQLITE_DONE) {
    error = "it cannot be read whole (" + messageOf(db_) + ")";
    release();
    return false;
  }
  rows.finish();
  for (auto& [key, value] : values) {
    loadValue(std::move(key), value);
  }
  if (!foreign.empty()) {
    setAside(db_, file_, foreign, [this](const std::string& message) { report(message); });
  }
  release();
  return true;
}

bool SqliteSettingsStore::commit(std::span<const Change> changes) {
  if (db_ == nullptr) {
    // Said once when the store opened: this run keeps its progress in memory.
    return false;
  }
  std::string error;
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
