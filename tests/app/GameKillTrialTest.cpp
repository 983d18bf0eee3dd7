#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <thread>

#include "app/SimCommand.h"
#include "app/support/TrackAssets.h"
#include "platform/store/SqliteSettingsStore.h"
#include "platform/store/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using Values = std::map<std::string, std::int32_t>;

// Level 2, the targets test track, with money and gems to spend: four purchases in the shop, then
// the run, where enemies die and each payout's count-up ends with a save.
const Values kStart = {{"level", 2}, {"Money", 5000}, {"Gem", 50}};
constexpr const char* kScript =
    "0.30 press DamageBuyButton\n"
    "0.35 press FireRateBuyButton\n"
    "0.40 press LetterBuyButton\n"
    "0.45 press DamageBuyButton\n"
    "0.50 press StartButton\n";

/// The game played headless in a child process, with every save in its trace.
pid_t startGame(const fs::path& folder) {
  std::ofstream(folder / "script.txt") << kScript;
  const fs::path& assets = apptest::trackAssets();  // made here, not in each child
  const pid_t child = fork();
  if (child == 0) {
    app::Options options;
    options.command = app::Options::Command::Sim;
    options.dataDir = (folder / "save").string();
    options.scriptPath = (folder / "script.txt").string();
    options.tracePath = (folder / "trace.jsonl").string();
    options.seed = 7;
    options.seconds = 12.0;
    options.sets.assign(kStart.begin(), kStart.end());
    _exit(app::runSim(options, assets));
  }
  return child;
}

/// The store after each save the trace reports, the --set values first.
std::vector<Values> savedStates(const fs::path& trace) {
  std::vector<Values> states = {kStart};
  std::ifstream in(trace);
  for (std::string line; std::getline(in, line);) {
    if (!nlohmann::json::accept(line)) {
      continue;  // the line a kill cut short
    }
    const nlohmann::json event = nlohmann::json::parse(line);
    if (event["event"] != "saved") {
      continue;
    }
    Values next = states.back();
    for (const auto& [key, value] : event.items()) {
      if (key != "t" && key != "event") {
        next[key] = value.get<std::int32_t>();
      }
    }
    states.push_back(std::move(next));
  }
  return states;
}

int trialCount() {
  const char* configured = std::getenv("SR_GAME_KILLS");
  return configured != nullptr ? std::max(1, std::atoi(configured)) : 10;
}

TEST(GameKillTrial, AKillAtAnyMomentOfPlayLosesNoSavedValueAndTearsNoSave) {
  // The whole run once, to know its saves and how long it takes.
  store_test::TempFolder reference;
  const auto began = std::chrono::steady_clock::now();
  const pid_t whole = startGame(reference.path());
  int status = 0;
  ASSERT_EQ(waitpid(whole, &status, 0), whole);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  const auto wall = std::chrono::steady_clock::now() - began;
  const std::vector<Values> states = savedStates(reference / "trace.jsonl");
  ASSERT_GE(states.size(), 1u + 2u + 4u + 3u)
      << "the defaults, four purchases and some payouts are saved";

  std::mt19937 random(20261223u);
  const auto wallMicros = std::chrono::duration_cast<std::chrono::microseconds>(wall).count();
  int afterASave = 0;
  int foundNewer = 0;  // kills that found a save its trace line had not reported
  const int trials = trialCount();
  for (int trial = 0; trial < trials; ++trial) {
    store_test::TempFolder folder;
    const pid_t game = startGame(folder.path());
    std::this_thread::sleep_for(std::chrono::microseconds(
        std::uniform_int_distribution<std::int64_t>(0, wallMicros)(random)));
    kill(game, SIGKILL);
    ASSERT_EQ(waitpid(game, &status, 0), game);

    const std::vector<Values> reported = savedStates(folder / "trace.jsonl");
    const std::size_t last = reported.size() - 1;
    ASSERT_LT(last, states.size()) << "trial " << trial;
    for (std::size_t i = 0; i <= last; ++i) {
      ASSERT_EQ(reported[i], states[i]) << "trial " << trial << " played another game";
    }
    std::vector<std::string> messages;
    platform::SqliteStoreOptions listen;
    listen.report = [&messages](const std::string& m) { messages.push_back(m); };
    const auto store = platform::SqliteSettingsStore::open(folder / "save", listen);
    ASSERT_TRUE(messages.empty()) << "trial " << trial << ": " << messages.front();
    const auto entries = store->entries();
    const Values found(entries.begin(), entries.end());

    // What the last reported save wrote is there, or the save after it, whole.
    const bool asReported = found == states[last];
    const bool newer = last + 1 < states.size() && found == states[last + 1];
    const bool beforeTheFirst = last == 0 && found.empty();
    EXPECT_TRUE(asReported || newer || beforeTheFirst)
        << "trial " << trial << " lost or tore a save: after save " << last << " the store holds "
        << testing::PrintToString(found);
    afterASave += last > 0 ? 1 : 0;
    foundNewer += newer ? 1 : 0;
  }
  RecordProperty("trials", trials);
  RecordProperty("saves", static_cast<int>(states.size() - 1));
  RecordProperty("killsAfterASave", afterASave);
  RecordProperty("savesFoundUnreported", foundNewer);
  EXPECT_GT(afterASave, 0) << "some kills came after the game had saved";
}

}  // namespace
