#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "app/QuitSignals.h"
#include "app/SimCommand.h"
#include "app/support/TrackAssets.h"
#include "platform/store/SqliteSettingsStore.h"
#include "platform/store/support/TempFolder.h"

namespace quit_signal_test {

namespace fs = std::filesystem;
using apptest::kAssets;

std::string readText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

/// A headless run of a day of game time, in a child process that gets `signal` once
/// the run is under way; how the child ended.
int signalledRun(const store_test::TempFolder& data, int signal) {
  const pid_t child = fork();
  if (child == 0) {
    app::quit_signals::install();
    app::Options options;
    options.command = app::Options::Command::Sim;
    options.dataDir = (data / "save").string();
    options.autoplay = true;
    options.seconds = 86400.0;
    options.dumpPath = (data / "dump.json").string();
    options.tracePath = (data / "trace.jsonl").string();
    _exit(app::runSim(options, kAssets));
  }
  // Under way: the trace has filled its first buffer, so frames are running.
  const auto started = [&data] {
    std::error_code error;
    const std::uintmax_t size = fs::file_size(data / "trace.jsonl", error);
    return !error && size > 0;
  };
  for (int i = 0; i < 1000 && !started(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  kill(child, signal);
  int status = 0;
  waitpid(child, &status, 0);
  return status;
}

TEST(QuitSignal, AHeadlessRunEndsAsAQuitWithItsStoreDumpAndTraceWrittenWhole) {
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(app::quit_signals::nameOf(signal));
    store_test::TempFolder data;
    const int status = signalledRun(data, signal);
    ASSERT_TRUE(WIFEXITED(status)) << "the signal did not kill the run; status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 128 + signal) << "the exit code tells the run was cut short";

    const nlohmann::json dump = nlohmann::json::parse(readText(data / "dump.json"));
    EXPECT_GT(dump["time"].get<double>(), 0.0);
    EXPECT_LT(dump["time"].get<double>(), 86400.0);
    const std::string trace = readText(data / "trace.jsonl");
    ASSERT_FALSE(trace.empty());
    EXPECT_EQ(trace.back(), '\n') << "no line is cut";
    std::istringstream lines(trace);
    int count = 0;
    for (std::string line; std::getline(lines, line); ++count) {
      EXPECT_TRUE(nlohmann::json::accept(line)) << line;
    }
    EXPECT_GT(count, 0);

    // The final flush: what the run held in memory is what the next one finds.
    auto store = platform::SqliteSettingsStore::open(data / "save");
    for (const auto& [key, value] : dump["store"].items()) {
      EXPECT_EQ(store->getInt(key, -1), value.get<int>()) << key;
    }
  }
}

}  // namespace quit_signal_test
