/*
 * Makes flushes fail, first through an injected file layer and then on a tmpfs that is really
 * full, and checks that unwritten values stay in memory until a later flush succeeds. In the
 * injected case a second store reads the file meanwhile, to show that the last good flush is still
 * there. The tmpfs case runs in a forked child, whose assertions would not count in the parent, so
 * it passes its verdict back as an exit status and its explanation through a pipe.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/store/SqliteSettingsStore.h"
#include "platform/store/support/FailingVfs.h"
#include "platform/store/support/TempFolder.h"

using namespace platform;
using store_test::FailingVfs;
using store_test::TempFolder;

namespace {

// Does not ask for the failing file layer, so it can read the file while a failure is set there.
std::unique_ptr<SqliteSettingsStore> reopen(const std::filesystem::path& folder) {
  SqliteStoreOptions quiet;
  quiet.report = {};
  return SqliteSettingsStore::open(folder, quiet);
}

struct FailureCase {
  const char* name;
  FailingVfs::Failure failure;
  const char* says;
};

TEST(FlushFailure, IsReportedKeepsTheValuesAndTheNextFlushWritesThemAll) {
  for (const FailureCase& c : {FailureCase{"disk full", FailingVfs::Failure::DiskFull, "full"},
                               FailureCase{"I/O error", FailingVfs::Failure::SyncError, "I/O"}}) {
    SCOPED_TRACE(c.name);
    TempFolder temp;
    FailingVfs& disk = FailingVfs::instance();
    std::vector<std::string> messages;
    SqliteStoreOptions options;
    options.vfs = FailingVfs::kName;
    options.report = [&messages](const std::string& m) { messages.push_back(m); };
    auto store = SqliteSettingsStore::open(temp.path(), options);
    ASSERT_TRUE(store->isOpen());
    store->setInt("level", 3);
    store->setInt("Money", 50);
    ASSERT_TRUE(store->flush());

    // Set only after one good flush, so that there is a known state on disk, level 3 and Money 50,
    // to compare with after the failures.
    disk.fail(c.failure);
    store->setInt("Money", 75);
    store->setInt("Gem", 2);
    EXPECT_FALSE(store->flush());
    store->setInt("level", 4);
    EXPECT_FALSE(store->flush()) << "still failing";
    ASSERT_EQ(messages.size(), 2u) << "each failed flush says so";
    EXPECT_NE(messages[0].find(store->file().string()), std::string::npos) << messages[0];
    EXPECT_NE(messages[0].find(c.says), std::string::npos) << messages[0];
    EXPECT_EQ(store->getInt("Money"), 75) << "reads see the values kept in memory";
    // Money and Gem are left from the first failed flush and level joined them before the second.
    // Had the first failure dropped its values, only level would count.
    EXPECT_EQ(store->unflushedCount(), 3u);
    {
      // The scope closes this second store before the flush is tried again, so it cannot stand in
      // the way.
      auto onDisk = reopen(temp.path());
      EXPECT_EQ(onDisk->getInt("Money"), 50) << "a failed flush leaves the last good one";
      EXPECT_EQ(onDisk->getInt("level"), 3);
      EXPECT_FALSE(onDisk->hasKey("Gem"));
    }

    disk.fail(FailingVfs::Failure::None);
    EXPECT_TRUE(store->flush());
    EXPECT_EQ(messages.size(), 2u);
    store.reset();
    auto onDisk = reopen(temp.path());
    EXPECT_EQ(onDisk->getInt("Money"), 75);
    EXPECT_EQ(onDisk->getInt("Gem"), 2);
    EXPECT_EQ(onDisk->getInt("level"), 4);
  }
}

// The same on a real full disk: a small tmpfs mounted in a mount namespace of
// a child process, so that nothing outlives the test. Needs root; skipped without.
constexpr int kSkipped = 77;

// Returns 0 on success, 1 with the reason in `failure`, or kSkipped if the mount cannot be set up.
// It moves the calling process into another mount namespace, so it must run in a child.
int fullDiskScenario(const std::filesystem::path& mountPoint, std::string& failure) {
  // The order matters: the process first gets its own namespace, then marks its mounts private so
  // that nothing spreads back to the parent's, and only then mounts the tmpfs.
  if (unshare(CLONE_NEWNS) != 0 ||
      mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
      mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=256k") != 0) {
    return kSkipped;
  }
  std::vector<std::string> messages;
  SqliteStoreOptions options;
  options.report = [&messages](const std::string& m) { messages.push_back(m); };
  auto store = SqliteSettingsStore::open(mountPoint, options);
  store->setInt("Money", 1);
  if (!store->isOpen() || !store->flush()) {
    failure = "the store does not work on an empty tmpfs";
    return 1;
  }
  const auto filler = mountPoint / "filler";
  const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT, 0600);
  // Blocks are written until write reports an error or writes nothing. With 256k in all, 64 blocks
  // of 4096 bytes would fill it, and the store already takes up part of that.
  const std::string block(4096, 'x');
  while (::write(fd, block.data(), block.size()) > 0) {
  }
  ::close(fd);
  store->setInt("Money", 2);
  store->setInt("Gem", 9);
  if (store->flush() || messages.size() != 1 || messages[0].find("full") == std::string::npos) {
    failure = "a flush on a full disk did not fail with one message";
    return 1;
  }
  std::filesystem::remove(filler);
  if (!store->flush()) {
    failure = "the flush after space came back failed";
    return 1;
  }
  // Closing the store first means that the values checked next come from the file, not from its
  // memory.
  store.reset();
  store = reopen(mountPoint);
  if (store->getInt("Money") != 2 || store->getInt("Gem") != 9) {
    failure = "the values did not arrive after space came back";
    return 1;
  }
  return 0;
}

TEST(FlushFailure, OnAFullTmpfsTheNextFlushAfterSpaceReturnsSucceeds) {
  TempFolder temp;
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(pipeFds[0]);
    std::string failure;
    const int code = fullDiskScenario(temp.path(), failure);
    static_cast<void>(write(pipeFds[1], failure.data(), failure.size()));
    // Ends the child here, so that it neither goes on with the parent's half of the test nor
    // destroys its copy of `temp`.
    _exit(code);
  }
  // The read loop ends only when no write end is open, so the parent has to give up its own.
  close(pipeFds[1]);
  std::string failure;
  char buffer[256];
  ssize_t got;
  while ((got = read(pipeFds[0], buffer, sizeof buffer)) > 0) {
    failure.append(buffer, static_cast<std::size_t>(got));
  }
  close(pipeFds[0]);
  int status = 0;
  // Comes after the pipe is drained, so the child cannot be stuck on a full pipe while the parent
  // waits for it.
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == kSkipped) {
    GTEST_SKIP() << "mounting a tmpfs needs root; the injected full disk above covers this";
  }
  EXPECT_EQ(WEXITSTATUS(status), 0) << failure;
}

}  // namespace
