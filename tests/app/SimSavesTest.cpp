/*
 * Runs the game and its SQLite store on temporary data folders and checks that saved values
 * survive a run that is refused, cannot save or cannot write its output. Where a test needs a save
 * to begin with, it writes one in an inner block, so that store object is gone before the run
 * opens the folder. Checks of the saved value open the store anew, so they see what reached the
 * disk.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/GameApp.h"
#include "app/InputScript.h"
#include "app/SimCommand.h"
#include "app/support/TrackAssets.h"
#include "platform/store/EntrySeal.h"
#include "platform/store/SqliteSettingsStore.h"
#include "platform/store/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using apptest::kAssets;

app::Options simIn(const store_test::TempFolder& data) {
  app::Options options;
  options.command = app::Options::Command::Sim;
  options.dataDir = data.path().string();
  options.seconds = 0.5;
  return options;
}

std::string readText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(SimSaves, ASecondCopyOfTheGameOnOneDataFolderIsRefusedAndTheFirstKeepsSaving) {
  store_test::TempFolder data;
  app::GameApp first(simIn(data), nullptr, kAssets);
  ASSERT_TRUE(first.init());

  testing::internal::CaptureStderr();
  app::GameApp second(simIn(data), nullptr, kAssets);
  EXPECT_FALSE(second.init());
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("another Squad Run is playing from the data folder"), std::string::npos)
      << said;

  // Saving after the refusal shows that the second copy did not take the store away from the
  // first. The shutdown comes before the new open, which then reads what is on disk.
  first.runtime().store().setInt("Money", 77);
  first.shutdown();
  EXPECT_EQ(platform::SqliteSettingsStore::open(data.path())->getInt("Money"), 77);
  EXPECT_EQ(std::distance(fs::directory_iterator(data.path()), fs::directory_iterator()), 1)
      << "only settings.db: the refused copy moved nothing aside";
}

// The child takes the lock and reports over the pipe, so the parent tries the folder only once the
// child has it. SIGKILL lets no destructor run in the child, so the last check passes only if the
// lock ends with its process.
TEST(SimSaves, TheDataFolderIsFreeAgainWhenItsHolderEndsEvenByAKill) {
  store_test::TempFolder data;
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t holder = fork();
  ASSERT_GE(holder, 0);
  if (holder == 0) {
    platform::DataFolderLock lock = platform::DataFolderLock::take(data.path());
    const char held = lock.held() ? 1 : 0;
    static_cast<void>(write(ready[1], &held, 1));
    pause();
    _exit(0);
  }
  char held = 0;
  ASSERT_EQ(read(ready[0], &held, 1), 1);
  EXPECT_EQ(held, 1);
  EXPECT_TRUE(platform::DataFolderLock::take(data.path()).takenByAnother());
  kill(holder, SIGKILL);
  // kill only sends the signal; waiting for the child's end makes sure that the holder is gone
  // before the folder is tried again.
  waitpid(holder, nullptr, 0);
  EXPECT_TRUE(platform::DataFolderLock::take(data.path()).held());
  close(ready[0]);
  close(ready[1]);
}

TEST(SimSaves, SetIntoAStoreThatCannotBeSavedExitsNonZero) {
  store_test::TempFolder data;
  {
    auto store = platform::SqliteSettingsStore::open(data.path());
    store->setInt("level", 9);
    ASSERT_TRUE(store->flush());
  }
  // Another program holds the file for longer than the store waits.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((data / "settings.db").c_str(), &db), SQLITE_OK);
  // The update stays uncommitted, so this connection keeps its transaction open through the whole
  // run below, until the ROLLBACK.
  ASSERT_EQ(sqlite3_exec(db, "BEGIN EXCLUSIVE; UPDATE settings SET seal = seal + 1", nullptr,
                         nullptr, nullptr),
            SQLITE_OK);
  const std::string before = readText(data / "settings.db");

  app::Options options = simIn(data);
  options.sets = {{"level", 3}};
  testing::internal::CaptureStderr();
  EXPECT_NE(app::runSim(options, kAssets), 0);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("will not be saved this time"), std::string::npos) << said;
  EXPECT_NE(said.find("--set"), std::string::npos) << said;

  sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  // Neither the run, which was to set level to 3, nor the rolled-back update may change a byte;
  // the 9 from the start is still the saved level.
  EXPECT_TRUE(readText(data / "settings.db") == before) << "the file is untouched";
  EXPECT_EQ(platform::SqliteSettingsStore::open(data.path())->getInt("level"), 9);
}

TEST(SimSaves, OutputsThatFailOrNameTheStoreGiveAMessageAndANonZeroExit) {
  struct Case {
    const char* name;
    // Points to the member that the case sets, so one loop body serves both outputs:
    // options.*c.output below picks the string.
    std::string app::Options::*output;
    std::string path;  // "@" stands for the data folder
    const char* says;
  };
  const Case cases[] = {
      {"dump on a full disk", &app::Options::dumpPath, "/dev/full", "cannot write the dump"},
      {"trace on a full disk", &app::Options::tracePath, "/dev/full", "cannot write the trace"},
      {"dump onto the store", &app::Options::dumpPath, "@/settings.db", "saved progress"},
      {"trace onto its journal", &app::Options::tracePath, "@/settings.db-journal",
       "saved progress"},
      {"dump onto the store by another way", &app::Options::dumpPath, "@/./x/../settings.db",
       "saved progress"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    store_test::TempFolder data;
    {
      auto store = platform::SqliteSettingsStore::open(data.path());
      store->setInt("level", 4);
      ASSERT_TRUE(store->flush());
    }
    // The path @/./x/../settings.db resolves only if x exists. It then leads to the store under
    // another spelling, which comparing path strings alone would miss.
    fs::create_directory(data / "x");
    const std::string before = readText(data / "settings.db");
    app::Options options = simIn(data);
    options.autoplay = true;  // the run starts, so the trace has lines to write
    options.seconds = 1.5;
    std::string path = c.path;
    if (path.front() == '@') {
      path = data.path().string() + path.substr(1);
    }
    options.*c.output = path;
    testing::internal::CaptureStderr();
    EXPECT_NE(app::runSim(options, kAssets), 0);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find(c.says), std::string::npos) << said;
    // The bytes are compared only where the output names the store or its journal, which must be
    // refused before the run. With /dev/full the run goes on and may save.
    if (c.path.front() == '@') {
      EXPECT_TRUE(readText(data / "settings.db") == before) << "the run did not start";
    }
    std::vector<std::string> messages;
    platform::SqliteStoreOptions listen;
    listen.report = [&messages](const std::string& m) { messages.push_back(m); };
    EXPECT_EQ(platform::SqliteSettingsStore::open(data.path(), listen)->getInt("level"), 4);
    // GoogleTest evaluates the streamed part only when the check fails, so front() is not called
    // on an empty list.
    EXPECT_TRUE(messages.empty()) << "the save is whole: " << messages.front();
  }
}

// Three paths that must be refused: the data folder itself, a device whose reading would not end,
// and a file one byte over kMaxScriptBytes, the first size past the limit.
TEST(SimSaves, AScriptThatIsNoFileOrTooLargeStopsTheRunWithTheReason) {
  store_test::TempFolder data;
  { std::ofstream(data / "huge.txt") << std::string(app::kMaxScriptBytes + 1, '#'); }
  struct Case {
    std::string script;
    const char* says;
  };
  for (const Case& c :
       {Case{data.path().string(), "is a folder"}, Case{"/dev/zero", "not a regular file"},
        Case{(data / "huge.txt").string(), "larger than 1 MB"}}) {
    SCOPED_TRACE(c.script);
    app::Options options = simIn(data);
    options.scriptPath = c.script;
    testing::internal::CaptureStderr();
    EXPECT_NE(app::runSim(options, kAssets), 0);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("cannot read the script"), std::string::npos) << said;
    EXPECT_NE(said.find(c.says), std::string::npos) << said;
  }
}

TEST(SimSaves, ADumpShowsEveryKeyItFindsInAStoreEvenOneThatIsNotText) {
  store_test::TempFolder data;
  {
    auto store = platform::SqliteSettingsStore::open(data.path());
    store->setInt("level", 2);
    // The byte 0xFF occurs in no valid UTF-8 text. The literal is split because a hex escape takes
    // in every hex digit after it, and so would swallow the e.
    store->setInt(std::string("Lev\xFF"
                              "el"),
                  5);  // as an older --set let through
    ASSERT_TRUE(store->flush());
  }
  app::Options options = simIn(data);
  options.dumpPath = (data / "dump.json").string();
  ASSERT_EQ(app::runSim(options, kAssets), 0);
  const nlohmann::json dump = nlohmann::json::parse(readText(options.dumpPath));
  EXPECT_EQ(dump["store"]["level"], 2);
  // EF BF BD is the UTF-8 form of U+FFFD, the replacement character, here in place of the single
  // byte FF.
  EXPECT_EQ(dump["store"]["Lev\xEF\xBF\xBD"
                          "el"],
            5)
      << "the odd byte shown as a replacement";
}

}  // namespace
