/*
 * Checks what opening and flushing the settings store do while its file is locked, unreadable or
 * out of reach. A forked child takes a real SQLite lock and reports through a pipe once it holds
 * it, so the store under test meets a lock that is already there. A lock that ends in time must
 * cost nothing. One that outlasts the wait, or a file layer that fails, must leave the store
 * closed, the file unchanged and one message.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>

#include "platform/store/SqliteSettingsStore.h"
#include "platform/store/support/FailingVfs.h"
#include "platform/store/support/TempFolder.h"

using namespace platform;
using store_test::FailingVfs;
using store_test::readBytes;
using store_test::TempFolder;
namespace fs = std::filesystem;

namespace {

// The report callback holds a pointer to this object, so the object must stay where it is and
// outlive any use of the options made from it.
struct Messages {
  std::vector<std::string> lines;
  SqliteStoreOptions options() {
    SqliteStoreOptions o;
    o.report = [this](const std::string& m) { lines.push_back(m); };
    return o;
  }
};

SqliteStoreOptions quiet() {
  SqliteStoreOptions options;
  options.report = {};
  return options;
}

// The store is destroyed on return, so the caller starts with the file closed in this process.
// ASSERT_TRUE needs a function that returns void, and its failure ends this helper but not the
// calling test.
void saveProgress(const fs::path& folder) {
  auto store = SqliteSettingsStore::open(folder, quiet());
  store->setInt("level", 12);
  store->setInt("Money", 3400);
  ASSERT_TRUE(store->flush());
}

// Returns bare names, so a test can compare with "settings.db" without the temporary path. A
// leftover journal or a file moved aside shows up as an extra entry.
std::set<fs::path> filesIn(const fs::path& folder) {
  std::set<fs::path> found;
  for (const auto& entry : fs::directory_iterator(folder)) {
    found.insert(entry.path().filename());
  }
  return found;
}

/// Another program with the store file open: it takes an exclusive lock with
/// a write in progress (so its -journal lies beside the file), holds it for
/// `holdMs`, then rolls the write back. Returns its process id once the lock
/// is held.
pid_t holdExclusiveLock(const fs::path& file, int holdMs) {
  int ready[2];
  if (pipe(ready) != 0) {
    return -1;
  }
  const pid_t child = fork();
  if (child == 0) {
    close(ready[0]);
    sqlite3* db = nullptr;
    // The code is 0 while all goes well, 10 if the open fails, 11 if the lock or the update fails
    // and 12 if the rollback fails. The first three can reach the parent through the pipe; 12
    // shows only in the exit status.
    int code = sqlite3_open(file.c_str(), &db) == SQLITE_OK ? 0 : 10;
    // BEGIN EXCLUSIVE alone changes nothing in the file, so it takes the UPDATE to bring the
    // journal into being. It needs the 'level' row that saveProgress wrote.
    if (code == 0 && sqlite3_exec(db,
                                  "BEGIN EXCLUSIVE; UPDATE settings SET seal = seal + 1"
                                  " WHERE key = 'level'",
                                  nullptr, nullptr, nullptr) != SQLITE_OK) {
      code = 11;
    }
    // Sent only after the lock attempt and before the sleep, so the parent cannot run ahead of the
    // lock and has about `holdMs` left when it wakes.
    const char byte = static_cast<char>(code);
    static_cast<void>(write(ready[1], &byte, 1));
    usleep(static_cast<useconds_t>(holdMs) * 1000u);
    if (code == 0 && sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr) != SQLITE_OK) {
      code = 12;
    }
    sqlite3_close(db);
    // _exit keeps the child from returning into the test and from running exit handlers copied
    // from the parent.
    _exit(code);
  }
  // With the parent's own write end closed, a child that dies before writing makes the read below
  // return 0 instead of blocking forever.
  close(ready[1]);
  char byte = 1;
  const bool held = read(ready[0], &byte, 1) == 1 && byte == 0;
  close(ready[0]);
  return held ? child : -1;
}

// Blocks until the child ends and reaps it. A child ended by a signal gives -1, which no expected
// code matches.
int exitCodeOf(pid_t child) {
  int status = 0;
  return waitpid(child, &status, 0) == child && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Both locks last 1000 ms and the options keep their default waits, so shortening a default below
// that makes this test fail.
TEST(BusyStore, TwoProcessesOnOneFolderWaitForEachOtherAndLoseNothing) {
  TempFolder temp;
  saveProgress(temp.path());
  const fs::path file = temp / "settings.db";

  // The game starts while another program holds the file for a second.
  const pid_t other = holdExclusiveLock(file, 1000);
  ASSERT_GT(other, 0);
  ASSERT_TRUE(fs::exists(temp / "settings.db-journal")) << "its journal is live beside the file";
  Messages messages;
  auto store = SqliteSettingsStore::open(temp.path(), messages.options());
  EXPECT_TRUE(store->isOpen());
  EXPECT_EQ(store->getInt("level"), 12) << "the store was waited for, not started afresh";
  EXPECT_EQ(store->getInt("Money"), 3400);
  // Zero means that the other program's rollback went through too, so the waiting store did not
  // disturb its transaction.
  EXPECT_EQ(exitCodeOf(other), 0);

  // A flush while the other program holds the file again waits for it too.
  const pid_t again = holdExclusiveLock(file, 1000);
  ASSERT_GT(again, 0);
  store->setInt("Money", 3500);
  EXPECT_TRUE(store->flush());
  EXPECT_EQ(exitCodeOf(again), 0);
  store.reset();

  // The streamed text is evaluated only when the expectation fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(messages.lines.empty()) << messages.lines.front();
  EXPECT_EQ(filesIn(temp.path()), std::set<fs::path>{"settings.db"}) << "nothing moved aside";
  auto reopened = SqliteSettingsStore::open(temp.path(), messages.options());
  EXPECT_EQ(reopened->getInt("Money"), 3500);
  EXPECT_EQ(reopened->getInt("level"), 12);
}

struct Unavailable {
  const char* name;
  FailingVfs::Failure failure;  // in the file layer while the store opens
  int lockedForMs;              // another program holds the file this long; 0 for none
  const char* says;
};

TEST(BusyStore, AStoreThatCannotBeReadNowIsLeftAsItIsAndThisRunIsNotSaved) {
  for (const Unavailable& c : {
           // The lock lasts 1500 ms against an `openWaitMs` of 200, so the open gives up long
           // before the lock goes away. The other two rows inject a failure and use no second
           // process.
           Unavailable{"locked past the wait", FailingVfs::Failure::None, 1500, "locked"},
           Unavailable{"cannot be opened", FailingVfs::Failure::CannotOpen, 0, "cannot be opened"},
           Unavailable{"read error", FailingVfs::Failure::ReadError, 0, "I/O error"},
       }) {
    SCOPED_TRACE(c.name);
    TempFolder temp;
    saveProgress(temp.path());
    const fs::path file = temp / "settings.db";
    const std::string before = readBytes(file);

    const pid_t other = c.lockedForMs > 0 ? holdExclusiveLock(file, c.lockedForMs) : 0;
    // Zero stands for a row without a second process, so only the -1 of a failed lock stops the
    // test.
    ASSERT_GE(other, 0);
    Messages messages;
    SqliteStoreOptions options = messages.options();
    options.vfs = FailingVfs::kName;
    options.openWaitMs = 200;
    FailingVfs::instance().fail(c.failure);
    auto store = SqliteSettingsStore::open(temp.path(), options);
    // Cleared right after the open, so the flush below must fail because the store is closed, not
    // because the file layer still fails.
    FailingVfs::instance().fail(FailingVfs::Failure::None);
    if (other > 0) {
      // Waiting here also ensures that the lock is gone and the update rolled back before the
      // flush is tried and the bytes are compared.
      EXPECT_EQ(exitCodeOf(other), 0);
    }

    EXPECT_FALSE(store->isOpen());
    ASSERT_EQ(messages.lines.size(), 1u);
    EXPECT_NE(messages.lines[0].find(c.says), std::string::npos) << messages.lines[0];
    EXPECT_NE(messages.lines[0].find("will not be saved this time"), std::string::npos)
        << messages.lines[0];
    EXPECT_TRUE(store->entries().empty());
    // The game writes its defaults; none of them may reach the file.
    store->setInt("level", 1);
    store->setInt("Money", 0);
    EXPECT_FALSE(store->flush());
    EXPECT_EQ(messages.lines.size(), 1u) << "said once";
    store.reset();

    EXPECT_EQ(readBytes(file), before) << "the file is untouched";
    EXPECT_EQ(filesIn(temp.path()), std::set<fs::path>{"settings.db"}) << "nothing moved aside";
    auto later = SqliteSettingsStore::open(temp.path(), quiet());
    EXPECT_EQ(later->getInt("level"), 12) << "the progress is there for the next run";
  }
}

TEST(BusyStore, AFolderPathTooLongIsUnavailableNotDamaged) {
  TempFolder temp;
  fs::path deep = temp.path();
  // Twenty parts of 250 characters with their slashes add 5020 characters, past Linux's path limit
  // of 4096. Each part stays under the 255 allowed for one name, so it is the whole path that is
  // too long.
  for (int i = 0; i < 20; ++i) {
    deep /= std::string(250, 'a');
  }
  Messages messages;
  auto store = SqliteSettingsStore::open(deep, messages.options());
  EXPECT_FALSE(store->isOpen());
  ASSERT_EQ(messages.lines.size(), 1u);
  EXPECT_NE(messages.lines[0].find("will not be saved this time"), std::string::npos)
      << messages.lines[0];
  store->setInt("level", 2);
  EXPECT_FALSE(store->flush());
  EXPECT_EQ(messages.lines.size(), 1u);
}

}  // namespace
