#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <random>

#include "platform/store/SqliteSettingsStore.h"
#include "platform/store/support/TempFolder.h"

using namespace platform;
using store_test::TempFolder;

namespace crash_test {

// Every flush writes all of these with one number; a store that holds two
// numbers at once holds a torn flush.
constexpr std::array<const char*, 7> kKeys = {"level",
                                              "Money",
                                              "Gem",
                                              "LevelIndex",
                                              "FireRateUpgradeLevel",
                                              "DamageUpgradeLevel",
                                              "damageUpgradedInLevel"};

SqliteStoreOptions quiet() {
  SqliteStoreOptions options;
  options.report = {};
  return options;
}

/// The writer: flushes round after round from `first` on and tells the parent
/// each round's number once its flush completed. Between flushes it writes a
/// value that the next round overwrites before flushing, so that value must
/// never be found after a kill.
[[noreturn]] void writeUntilKilled(const std::filesystem::path& folder, int reportFd,
                                   std::int32_t first) {
  auto store = SqliteSettingsStore::open(folder, quiet());
  for (std::int32_t round = first;; ++round) {
    for (const char* key : kKeys) {
      store->setInt(key, round);
    }
    if (!store->flush()) {
      _exit(3);
    }
    if (write(reportFd, &round, sizeof round) != sizeof round) {
      _exit(4);
    }
    store->setInt(kKeys[static_cast<std::size_t>(round) % kKeys.size()], -round);
  }
}

/// Forks writers on request. It is itself forked before the test has grown and
/// allocates nothing afterwards, so its forks stay cheap, which is what lets a
/// thousand kills run in a few seconds.
class WriterSpawner {
 public:
  explicit WriterSpawner(const std::filesystem::path& folder) {
    int commands[2];
    int answers[2];
    if (pipe(commands) != 0 || pipe(answers) != 0 || pipe(reports_) != 0) {
      return;
    }
    pid_ = fork();
    if (pid_ == 0) {
      close(commands[1]);
      close(answers[0]);
      close(reports_[0]);
      serve(folder, commands[0], answers[1], reports_[1]);
    }
    close(commands[0]);
    close(answers[1]);
    close(reports_[1]);
    commands_ = commands[1];
    answers_ = answers[0];
    fcntl(reports_[0], F_SETFL, O_NONBLOCK);
  }
  WriterSpawner(const WriterSpawner&) = delete;
  WriterSpawner& operator=(const WriterSpawner&) = delete;
  ~WriterSpawner() {
    close(commands_);  // the spawner reads the end of its commands and exits
    int status = 0;
    waitpid(pid_, &status, 0);
    close(answers_);
    close(reports_[0]);
  }

  [[nodiscard]] bool started() const noexcept { return pid_ > 0; }
  /// A new writer starting at round `first`; its process id.
  pid_t spawn(std::int32_t first) {
    pid_t writer = -1;
    if (write(commands_, &first, sizeof first) != sizeof first ||
        read(answers_, &writer, sizeof writer) != sizeof writer) {
      return -1;
    }
    return writer;
  }
  /// How the last writer ended.
  int waitStatus() {
    int status = -1;
    return read(answers_, &status, sizeof status) == sizeof status ? status : -1;
  }
  /// The next round a writer reported, waiting for it; false after `timeout`.
  bool nextReport(std::int32_t& round, int timeoutMs) {
    pollfd fd{reports_[0], POLLIN, 0};
    return poll(&fd, 1, timeoutMs) == 1 && read(reports_[0], &round, sizeof round) == sizeof round;
  }

 private:
  [[noreturn]] static void serve(const std::filesystem::path& folder, int commands, int answers,
                                 int reports) {
    std::int32_t first = 0;
    while (read(commands, &first, sizeof first) == sizeof first) {
      const pid_t writer = fork();
      if (writer == 0) {
        close(commands);
        close(answers);
        writeUntilKilled(folder, reports, first);
      }
      if (write(answers, &writer, sizeof writer) != sizeof writer) {
        break;
      }
      int status = -1;
      if (writer > 0) {
        waitpid(writer, &status, 0);
      }
      if (write(answers, &status, sizeof status) != sizeof status) {
        break;
      }
    }
    _exit(0);
  }

  pid_t pid_ = -1;
  int commands_ = -1;
  int answers_ = -1;
  int reports_[2] = {-1, -1};
};

int killCount() {
  const char* configured = std::getenv("SR_STORE_CRASH_KILLS");
  return configured != nullptr ? std::max(1, std::atoi(configured)) : 1000;
}

TEST(StoreCrash, AKilledWriterLeavesTheLastCompletedFlushOrALaterOneNeverAMix) {
  TempFolder temp;
  WriterSpawner spawner(temp.path());
  ASSERT_TRUE(spawner.started());
  {
    auto store = SqliteSettingsStore::open(temp.path(), quiet());
    ASSERT_TRUE(store->isOpen());
  }
  std::mt19937 random(20240611u);
  std::int32_t stored = 0;  // the round the store held after the last kill
  int unreported = 0;       // kills that found a flush the writer had not reported yet
  const int kills = killCount();
  for (int kill = 0; kill < kills; ++kill) {
    const pid_t writer = spawner.spawn(stored + 1);
    ASSERT_GT(writer, 0);

    // Wait for a few completed flushes (or none), then kill at a random moment.
    std::int32_t reported = stored;
    const int waitFor = std::uniform_int_distribution<int>(0, 3)(random);
    std::int32_t round = 0;
    for (int i = 0; i < waitFor && spawner.nextReport(round, 5000); ++i) {
      reported = round;
    }
    const auto delay =
        std::chrono::microseconds(std::uniform_int_distribution<int>(0, 400)(random));
    const auto until = std::chrono::steady_clock::now() + delay;
    while (std::chrono::steady_clock::now() < until) {
    }
    ::kill(writer, SIGKILL);
    const int status = spawner.waitStatus();
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the writer stopped by itself with status " << status << " before kill " << kill;
    while (spawner.nextReport(round, 0)) {
      reported = round;
    }

    std::vector<std::string> messages;
    SqliteStoreOptions options;
    options.report = [&messages](const std::string& m) { messages.push_back(m); };
    auto store = SqliteSettingsStore::open(temp.path(), options);
    ASSERT_TRUE(messages.empty()) << "kill " << kill << ": " << messages.front();
    const std::int32_t found = store->getInt(kKeys[0], 0);
    for (const char* key : kKeys) {
      ASSERT_EQ(store->getInt(key, 0), found) << "kill " << kill << " tore a flush at " << key;
    }
    ASSERT_TRUE(found == reported || found == reported + 1)
        << "kill " << kill << ": the store holds round " << found << " but round " << reported
        << " was the last one reported";
    unreported += found == reported + 1 ? 1 : 0;
    stored = found;
  }
  RecordProperty("kills", kills);
  RecordProperty("flushesFoundUnreported", unreported);
  EXPECT_GT(stored, kills / 2) << "the writers got to flush in most of their lives";
}

}  // namespace crash_test
