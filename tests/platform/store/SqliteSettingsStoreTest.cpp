/*
 * Checks the settings store that keeps its values in an SQLite file, and the choice of the default
 * data folder. The store tests work in a temporary folder: they write through one store, destroy
 * it, and open another on the same folder to play a restart. Between two such runs a test may
 * change the file with plain SQL, behind the store's back. Reports are collected in a Messages
 * object, so a test can check what was said and how often.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <limits>

#include "platform/store/DataFolder.h"
#include "platform/store/SqliteSettingsStore.h"
#include "platform/store/support/TempFolder.h"

using namespace platform;
using store_test::TempFolder;

namespace sqlite_settings_store_test {

struct Messages {
  std::vector<std::string> lines;
  SqliteStoreOptions options() {
    SqliteStoreOptions o;
    // The callback writes to the Messages its options came from, so separate objects keep the
    // reports of separate starts apart.
    o.report = [this](const std::string& m) { lines.push_back(m); };
    return o;
  }
};

// Uses a connection of its own, so the changes pass none of the store's checks and no seal is
// updated with them.
void runSql(const std::filesystem::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  // A failed ASSERT returns from this helper only, which is why it must return void; the calling
  // test goes on.
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
      << (error != nullptr ? error : "");
  // The message is allocated by SQLite and must be released by sqlite3_free; with no error the
  // pointer is null, which that function accepts.
  sqlite3_free(error);
  sqlite3_close(db);
}

TEST(SqliteSettingsStore, KeepsFlushedValuesAcrossRestartsAndDropsUnflushedOnes) {
  TempFolder temp;
  // Neither of the two levels exists yet, so opening has to create both.
  const auto folder = temp.path() / "nested" / "squadrun";
  Messages messages;
  {
    auto store = SqliteSettingsStore::open(folder, messages.options());
    ASSERT_TRUE(store->isOpen());
    EXPECT_EQ(store->file(), folder / "settings.db");
    EXPECT_FALSE(store->hasKey("level"));
    store->setInt("level", 5);
    // The two ends of the 32-bit range must come back exactly, without wrapping or saturating.
    store->setInt("Money", std::numeric_limits<std::int32_t>::max());
    store->setInt("Gem", std::numeric_limits<std::int32_t>::min());
    ASSERT_TRUE(store->flush());
    store->setInt("level", 6);  // completing the level writes without a flush
    store->setInt("LevelIndex", 2);
    EXPECT_EQ(store->getInt("level"), 6);
  }  // the game dies here, before any later flush
  {
    // The first store was destroyed in the normal way, so reading 5 here instead of 6 also shows
    // that closing does not flush.
    auto store = SqliteSettingsStore::open(folder, messages.options());
    EXPECT_EQ(store->getInt("level"), 5) << "the next launch plays level 5 again";
    EXPECT_EQ(store->getInt("Money"), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(store->getInt("Gem"), std::numeric_limits<std::int32_t>::min());
    EXPECT_FALSE(store->hasKey("LevelIndex"));
    store->setInt("Money", 10);
    ASSERT_TRUE(store->flush());
  }
  auto store = SqliteSettingsStore::open(folder, messages.options());
  EXPECT_EQ(store->getInt("Money"), 10);
  EXPECT_EQ(store->getInt("level"), 5);
  // The text after the check is evaluated only when the check fails, and then there is a line, so
  // front() is not called on an empty list.
  EXPECT_TRUE(messages.lines.empty()) << messages.lines.front();
  // Counted while the store is still open: a journal file left beside the database would make it
  // 2.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder),
                          std::filesystem::directory_iterator()),
            1)
      << "only settings.db is left between flushes";
}

TEST(SqliteSettingsStore, AnEntryItDidNotWriteIsMissingReportedOnceAndTheFileAsFoundIsKept) {
  TempFolder temp;
  {
    auto store = SqliteSettingsStore::open(temp.path(), Messages().options());
    for (const char* key : {"level", "Money", "Gem", "LevelIndex", "DamageUpgradeLevel"}) {
      store->setInt(key, 3);
    }
    ASSERT_TRUE(store->flush());
  }
  const auto file = temp / "settings.db";
  // One kind of foreign entry per statement. The value 99999999999 lies above 2147483647, the
  // largest 32-bit integer. DamageUpgradeLevel goes from 3 to 4, a plausible value, so only the
  // seal made for 3 gives it away. The inserted row has a blob as its key.
  runSql(file,
         "UPDATE settings SET value = 'lots' WHERE key = 'Money';"
         "UPDATE settings SET value = 2.5 WHERE key = 'Gem';"
         "UPDATE settings SET value = 99999999999 WHERE key = 'LevelIndex';"
         "UPDATE settings SET value = 4 WHERE key = 'DamageUpgradeLevel';"
         "INSERT INTO settings VALUES (x'4C6576656CFF', 1, 0);");
  // Read after the changes and before the store opens, because this is the state the kept copy
  // must match.
  const std::string asFound = store_test::readBytes(file);

  Messages messages;
  auto store = SqliteSettingsStore::open(temp.path(), messages.options());
  EXPECT_EQ(store->getInt("level"), 3);
  struct Case {
    const char* key;
    const char* says;
  };
  for (const Case& c :
       {Case{"Money", "holds text, not an integer"}, Case{"Gem", "holds a real number"},
        Case{"LevelIndex", "outside 32-bit integers"},
        Case{"DamageUpgradeLevel", "seal does not match"}, Case{"Level\\xFF", "key is a blob"}}) {
    EXPECT_FALSE(store->hasKey(c.key)) << c.key;
    // A line counts if it has the quoted key or the phrase, and counts once if it has both. A
    // second line about the same entry would make the count 2 and fail the check.
    const auto said =
        std::count_if(messages.lines.begin(), messages.lines.end(), [&c](const std::string& line) {
          return line.find(std::string("\"") + c.key + "\"") != std::string::npos ||
                 line.find(c.says) != std::string::npos;
        });
    EXPECT_EQ(said, 1) << c.key;
  }
  // Five foreign entries give five lines, and the sixth tells where the file was kept.
  ASSERT_EQ(messages.lines.size(), 6u) << "one a foreign entry, and where the file went";
  const std::string& last = messages.lines.back();
  const std::string keptAs = "kept as ";
  const std::size_t at = last.find(keptAs);
  ASSERT_NE(at, std::string::npos) << last;
  // The path is cut out of the message: it starts right after "kept as " and ends before the next
  // comma, so the wording and a path without commas both matter here.
  const std::size_t start = at + keptAs.size();
  const std::filesystem::path kept = last.substr(start, last.find(',', start) - start);
  EXPECT_EQ(kept.parent_path(), temp.path()) << last;
  // Compared inside EXPECT_TRUE so that a failure does not print two whole binary files.
  EXPECT_TRUE(store_test::readBytes(kept) == asFound) << "the file as found is kept byte for byte";
  EXPECT_EQ(store->entries().size(), 1u);

  store->setInt("Money", 8);
  ASSERT_TRUE(store->flush());
  // Closes the database before it is opened again, so the next store reads from the file as a new
  // run would.
  store.reset();
  Messages again;
  store = SqliteSettingsStore::open(temp.path(), again.options());
  EXPECT_EQ(store->getInt("Money"), 8) << "a new write replaces the foreign entry";
  EXPECT_EQ(store->getInt("level"), 3);
  EXPECT_TRUE(again.lines.empty()) << "reported once, not at every start: " << again.lines.front();
}

TEST(SqliteSettingsStore, AFolderThatCannotBeMadeKeepsThisRunInMemoryAndSaysSoOnce) {
  TempFolder temp;
  // A regular file stands where a parent folder is needed, so the folder cannot be created under
  // it.
  store_test::writeBytes(temp / "blocker", "a file where the folder should be");
  Messages messages;
  auto store = SqliteSettingsStore::open(temp / "blocker" / "squadrun", messages.options());
  EXPECT_FALSE(store->isOpen());
  ASSERT_EQ(messages.lines.size(), 1u);
  EXPECT_NE(messages.lines[0].find("blocker"), std::string::npos) << messages.lines[0];
  EXPECT_NE(messages.lines[0].find("will not be saved"), std::string::npos) << messages.lines[0];
  store->setInt("Money", 4);
  EXPECT_EQ(store->getInt("Money"), 4);
  // Differs from the JSON text store, whose flush succeeds when it runs from memory; here the
  // caller is told each time through the result, but the message is not repeated.
  EXPECT_FALSE(store->flush()) << "nothing was saved";
  EXPECT_EQ(messages.lines.size(), 1u) << "said once, when the store opened";
  EXPECT_EQ(store->unflushedCount(), 1u);
  EXPECT_EQ(store_test::readBytes(temp / "blocker"), "a file where the folder should be");
}

TEST(DataFolder, FollowsXdgDataHomeOrFallsBackToHome) {
  const char* oldXdg = std::getenv("XDG_DATA_HOME");
  const char* oldHome = std::getenv("HOME");
  // Copied at once, because setenv may invalidate the pointers that getenv returned. Later the
  // pointers serve only to tell whether a variable was set.
  const std::string savedXdg = oldXdg != nullptr ? oldXdg : "";
  const std::string savedHome = oldHome != nullptr ? oldHome : "";

  setenv("XDG_DATA_HOME", "/data/home", 1);
  setenv("HOME", "/home/player", 1);
  EXPECT_EQ(defaultDataFolder(), std::filesystem::path("/data/home/squadrun"));
  // A relative path in XDG_DATA_HOME does not count, so the result is the same as with the
  // variable unset.
  setenv("XDG_DATA_HOME", "relative/is/ignored", 1);
  EXPECT_EQ(defaultDataFolder(), std::filesystem::path("/home/player/.local/share/squadrun"));
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(defaultDataFolder(), std::filesystem::path("/home/player/.local/share/squadrun"));
  unsetenv("HOME");
  // With neither variable there is no place to name, and the empty path says so.
  EXPECT_TRUE(defaultDataFolder().empty());

  // Restores the environment for later tests in the same process. A variable that was not set
  // before needs nothing, as both have just been unset.
  if (oldXdg != nullptr) {
    setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
  }
  if (oldHome != nullptr) {
    setenv("HOME", savedHome.c_str(), 1);
  }
}

}  // namespace sqlite_settings_store_test
