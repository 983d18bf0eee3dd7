/*
 * Gives the settings store damaged, foreign or misplaced files and checks that it starts afresh
 * without losing any of them. Most cases start from the bytes of a healthy store, changed directly
 * or through SQL, and are written into a new folder before the open. The test reads the new
 * location out of the single message and compares the moved files with what it wrote. A flush, a
 * reopen and a folder listing then show that the replacement works and that nothing else was left
 * behind.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <map>
#include <set>

#include "platform/store/SqliteSettingsStore.h"
#include "platform/store/support/TempFolder.h"

using namespace platform;
using store_test::readBytes;
using store_test::TempFolder;
using store_test::writeBytes;
namespace fs = std::filesystem;

namespace {

// What lies in the data folder before the game starts: file name to bytes.
using Files = std::map<std::string, std::string>;

// The inner scope destroys the store before the file is read, so the bytes are those of a closed
// store.
std::string healthyStoreBytes() {
  TempFolder temp;
  {
    SqliteStoreOptions quiet;
    quiet.report = {};
    auto store = SqliteSettingsStore::open(temp.path(), quiet);
    store->setInt("level", 12);
    store->setInt("Money", 3400);
    store->flush();
  }
  return readBytes(temp / "settings.db");
}

/// The healthy store with `sql` run on it by another program.
std::string healthyStoreWith(const std::string& sql) {
  TempFolder temp;
  store_test::writeBytes(temp / "settings.db", healthyStoreBytes());
  sqlite3* db = nullptr;
  sqlite3_open((temp / "settings.db").c_str(), &db);
  sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
  // Each statement commits by itself, as no transaction is opened, and the connection is closed
  // before the bytes are read, so they include the change.
  sqlite3_close(db);
  return readBytes(temp / "settings.db");
}

// A sound SQLite file without a settings table, so only a look at its content can tell that it is
// not the store's own.
std::string otherProgramsDatabase() {
  TempFolder temp;
  sqlite3* db = nullptr;
  sqlite3_open((temp / "other.db").c_str(), &db);
  sqlite3_exec(db, "CREATE TABLE prefs (name TEXT, value TEXT); INSERT INTO prefs VALUES ('a','b')",
               nullptr, nullptr, nullptr);
  sqlite3_close(db);
  return readBytes(temp / "other.db");
}

// Works on its own copy, so `healthy` can serve many cases. For example, offset 3 and bit 2 turn
// the 'i' (0x69) of "SQLite format 3" into 'm' (0x6D), which spoils the signature. An offset past
// the end throws.
std::string flipBit(std::string bytes, std::size_t offset, int bit) {
  bytes.at(offset) = static_cast<char>(bytes.at(offset) ^ (1 << bit));
  return bytes;
}

// Each name in `files` has to begin with "settings.db", because the test cuts off that many
// characters to get the suffix of a side file.
struct Damage {
  const char* name;
  Files files;         // placed in the folder, all of them expected to move aside
  bool folderInPlace;  // settings.db is a folder holding "note.txt"
  const char* reason;  // part of the one message
};

std::vector<Damage> damages() {
  const std::string healthy = healthyStoreBytes();
  // Taken as the store's page size, which is SQLite's default. Offset 4096 is then the first byte
  // of the second page, where a table page records its kind, so that flip leaves the file header
  // intact.
  const std::size_t page = 4096;
  // Half a file, or one missing its last byte, still has the whole 100-byte SQLite header and is
  // expected to count as damaged. Sixty bytes end inside the header, so that case expects "not a
  // database". The files altered through SQL remain sound databases, and only their schema gives
  // them away.
  return {
      {"empty", {{"settings.db", ""}}, false, "empty"},
      {"truncated", {{"settings.db", healthy.substr(0, healthy.size() / 2)}}, false, "damaged"},
      {"truncated by one byte",
       {{"settings.db", healthy.substr(0, healthy.size() - 1)}},
       false,
       "damaged"},
      {"truncated header", {{"settings.db", healthy.substr(0, 60)}}, false, "not a database"},
      {"bit flipped in the header",
       {{"settings.db", flipBit(healthy, 3, 2)}},
       false,
       "not a database"},
      {"bit flipped in the table page",
       {{"settings.db", flipBit(healthy, page, 3)}},
       false,
       "damaged"},
      {"text file", {{"settings.db", "level=5\nMoney=100\n"}}, false, "not a database"},
      {"a trigger added",
       {{"settings.db", healthyStoreWith("CREATE TRIGGER wipe AFTER UPDATE ON settings BEGIN"
                                         " DELETE FROM settings WHERE key <> new.key; END")}},
       false,
       "besides the settings table"},
      {"an index added",
       {{"settings.db", healthyStoreWith("CREATE INDEX byValue ON settings (value)")}},
       false,
       "besides the settings table"},
      {"another table added",
       {{"settings.db", healthyStoreWith("CREATE TABLE notes (text TEXT)")}},
       false,
       "besides the settings table"},
      {"a column added",
       {{"settings.db", healthyStoreWith("ALTER TABLE settings ADD COLUMN note TEXT")}},
       false,
       "another shape"},
      {"another program's database",
       {{"settings.db", otherProgramsDatabase()}},
       false,
       "another program"},
      {"stale -wal",
       {{"settings.db", healthy}, {"settings.db-wal", "an old write-ahead log"}},
       false,
       "-wal"},
      {"text file with a -journal",
       {{"settings.db", "not sqlite"}, {"settings.db-journal", "half a journal"}},
       false,
       "not a database"},
      {"-journal without its store",
       {{"settings.db-journal", "lost journal"}},
       false,
       "without it"},
      {"folder in its place", {}, true, "folder"},
  };
}

TEST(DamagedStore, EachLeadsToAFreshStoreWithTheDamagedFilesKeptAsideAndOneMessage) {
  for (const Damage& damage : damages()) {
    SCOPED_TRACE(damage.name);
    TempFolder temp;
    for (const auto& [name, bytes] : damage.files) {
      writeBytes(temp / name, bytes);
    }
    if (damage.folderInPlace) {
      fs::create_directory(temp / "settings.db");
      writeBytes(temp / "settings.db" / "note.txt", "kept");
    }

    std::vector<std::string> messages;
    SqliteStoreOptions options;
    options.report = [&messages](const std::string& m) { messages.push_back(m); };
    auto store = SqliteSettingsStore::open(temp.path(), options);
    // Must stop the test on failure, since the next line takes the first element.
    ASSERT_EQ(messages.size(), 1u);
    const std::string& message = messages[0];
    EXPECT_NE(message.find(damage.reason), std::string::npos) << message;
    EXPECT_TRUE(store->isOpen());
    EXPECT_TRUE(store->entries().empty()) << "the game starts from an empty store";

    // The one message names where the files went; they are there byte for byte.
    const std::size_t at = message.find("moved it to ");
    ASSERT_NE(at, std::string::npos) << message;
    const std::size_t start = at + std::string("moved it to ").size();
    // The path runs up to the next space, so the temporary folder's own path must not contain one.
    // If no space follows, the subtraction gives a huge count and substr stops at the end of the
    // message.
    const fs::path aside = message.substr(start, message.find(' ', start) - start);
    EXPECT_EQ(aside.parent_path(), temp.path());
    for (const auto& [name, bytes] : damage.files) {
      // The suffix carries over to the new name: "settings.db-wal" is expected at `aside` plus
      // "-wal", and "settings.db" at `aside` itself. For a journal without its store, only `aside`
      // plus "-journal" is looked for.
      const fs::path moved = aside.string() + name.substr(std::string("settings.db").size());
      ASSERT_TRUE(fs::is_regular_file(moved)) << moved;
      EXPECT_EQ(readBytes(moved), bytes) << moved;
      if (name != "settings.db") {
        EXPECT_NE(message.find(name.substr(std::string("settings.db").size())), std::string::npos)
            << "the message names the side file: " << message;
      }
    }
    if (damage.folderInPlace) {
      EXPECT_EQ(readBytes(aside / "note.txt"), "kept");
    }

    // The fresh store works and keeps what is flushed.
    store->setInt("level", 2);
    ASSERT_TRUE(store->flush());
    // Without this, the assignment below would open the second store while the first was still
    // alive, because the right side runs before the old object is destroyed.
    store.reset();
    // This also ends the life of the string that `message` refers to, so `message` must not be
    // used from here on. `aside` is a copy and stays valid.
    messages.clear();
    store = SqliteSettingsStore::open(temp.path(), options);
    EXPECT_EQ(store->getInt("level"), 2);
    EXPECT_TRUE(messages.empty()) << messages.front();

    std::set<fs::path> expected = {temp / "settings.db"};
    for (const auto& [name, bytes] : damage.files) {
      expected.insert(aside.string() + name.substr(std::string("settings.db").size()));
    }
    if (damage.folderInPlace) {
      expected.insert(aside);
    }
    std::set<fs::path> found;
    // The listing does not descend, so a folder that was moved aside counts as one entry, like a
    // file.
    for (const auto& entry : fs::directory_iterator(temp.path())) {
      found.insert(entry.path());
    }
    EXPECT_EQ(found, expected) << "the new store and the damaged set, nothing else";
  }
}

TEST(DamagedStore, TwoDamagedStoresInOneSecondGetTheirOwnNames) {
  TempFolder temp;
  SqliteStoreOptions quiet;
  quiet.report = {};
  // Round 1 writes its garbage over the fresh store that round 0 left. If both rounds chose the
  // same name for the file set aside, the two contents could not both be found at the end.
  for (int round = 0; round < 2; ++round) {
    writeBytes(temp / "settings.db", "garbage " + std::to_string(round));
    auto store = SqliteSettingsStore::open(temp.path(), quiet);
    ASSERT_TRUE(store->isOpen());
  }
  std::vector<std::string> kept;
  for (const auto& entry : fs::directory_iterator(temp.path())) {
    if (entry.path().filename() != "settings.db") {
      kept.push_back(readBytes(entry.path()));
    }
  }
  // A directory is listed in no particular order, so the contents are sorted before the
  // comparison.
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(kept, (std::vector<std::string>{"garbage 0", "garbage 1"}));
}

}  // namespace
