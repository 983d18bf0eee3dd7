#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <thread>

#include "app/SimCommand.h"
#include "app/support/HeadlessRun.h"
#include "app/support/TrackAssets.h"
#include "platform/store/SqliteSettingsStore.h"
#include "platform/store/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using Values = std::map<std::string, std::int32_t>;
const fs::path kShippedAssets = fs::path(SR_SOURCE_DIR) / "assets";

/// One way of playing, started afresh in every trial.
struct Play {
  Values start;        ///< written with --set before the scene loads
  const char* script;  ///< the input script, or nullptr for the bot
  double seconds;
  bool shippedLevels;  ///< the game's own levels, else the test tracks
};

// Level 2, the targets test track, with money and gems to spend: four
// purchases in the shop, then the run, where enemies die and each payout's
// count-up ends with a save.
const Play kShopAndRun = {{{"level", 2}, {"Money", 5000}, {"Gem", 50}},
                          "0.30 press DamageBuyButton\n"
                          "0.35 press FireRateBuyButton\n"
                          "0.40 press LetterBuyButton\n"
                          "0.45 press DamageBuyButton\n"
                          "0.50 press StartButton\n",
                          12.0,
                          false};

// The bot wins level 1 through the ring fall and the win panel and goes on
// into the next levels, buying what it can, whose first saves make the stored
// next level durable: every save point of a level is on the way.
const Play kWholeLevels = {{{"level", 1}, {"Money", 3000}, {"Gem", 20}}, nullptr, 80.0, true};

/// The game played headless in a child process, with every save in its trace.
pid_t startGame(const fs::path& folder, const Play& play) {
  if (play.script != nullptr) {
    std::ofstream(folder / "script.txt") << play.script;
  }
  // Made here, not in each child.
  const fs::path& assets = play.shippedLevels ? kShippedAssets : apptest::trackAssets();
  const pid_t child = fork();
  if (child == 0) {
    app::Options options;
    options.command = app::Options::Command::Sim;
    options.dataDir = (folder / "save").string();
    if (play.script != nullptr) {
      options.scriptPath = (folder / "script.txt").string();
    } else {
      options.autoplay = true;
      options.autoplayBuys = true;
    }
    options.tracePath = (folder / "trace.jsonl").string();
    options.seed = 7;
    options.seconds = play.seconds;
    options.sets.assign(play.start.begin(), play.start.end());
    _exit(app::runSim(options, assets));
  }
  return child;
}

/// The store after each save the trace reports, the --set values first.
std::vector<Values> savedStates(const fs::path& trace, const Values& start) {
  std::vector<Values> states = {start};
  for (const nlohmann::json& event : apptest::traceEvents(trace, apptest::TraceEnd::killed)) {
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

/// Waits until the game's trace tells of its first save, or the game has
/// ended; the trace may not exist yet when this starts.
void waitForFirstSave(const fs::path& trace, pid_t game) {
  std::string seen;
  std::streamoff read = 0;
  while (seen.find("\"saved\"") == std::string::npos) {
    std::ifstream in(trace, std::ios::binary);
    if (in) {
      in.seekg(read);
      std::string more((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      read += static_cast<std::streamoff>(more.size());
      // Keep a line's worth, so that a word cut between two reads is found.
      seen = seen.substr(seen.size() > 64 ? seen.size() - 64 : 0) + more;
    }
    int status = 0;
    if (waitpid(game, &status, WNOHANG) == game) {
      ASSERT_TRUE(false) << "the game ended before its first save, status " << status;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

using Micros = std::chrono::microseconds;

Micros since(std::chrono::steady_clock::time_point began) {
  return std::chrono::duration_cast<Micros>(std::chrono::steady_clock::now() - began);
}

/// Plays once whole, to know its saves and how long it takes, then kills the
/// game at random moments of as many more plays and opens what each left.
/// One kill in four comes at any moment up to the first save; the others at
/// any moment after it, timed from the first save the trial itself reports,
/// so that a machine slower than during the whole play still sees kills
/// among the saves.
void killTrials(const Play& play, std::size_t leastSaves, std::uint32_t seed,
                std::vector<Values>& states) {
  store_test::TempFolder reference;
  const auto began = std::chrono::steady_clock::now();
  const pid_t whole = startGame(reference.path(), play);
  waitForFirstSave(reference / "trace.jsonl", whole);
  const Micros toFirstSave = since(began);
  int status = 0;
  ASSERT_EQ(waitpid(whole, &status, 0), whole);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  const Micros afterFirstSave = since(began) - toFirstSave;
  states = savedStates(reference / "trace.jsonl", play.start);
  ASSERT_GE(states.size(), leastSaves);

  std::mt19937 random(seed);
  const auto moment = [&random](Micros upTo) {
    return Micros(std::uniform_int_distribution<std::int64_t>(0, upTo.count())(random));
  };
  int afterASave = 0;
  int foundNewer = 0;  // kills that found a save its trace line had not reported
  const int trials = trialCount();
  for (int trial = 0; trial < trials; ++trial) {
    store_test::TempFolder folder;
    const pid_t game = startGame(folder.path(), play);
    if (trial % 4 == 0) {
      std::this_thread::sleep_for(moment(toFirstSave));
    } else {
      waitForFirstSave(folder / "trace.jsonl", game);
      std::this_thread::sleep_for(moment(afterFirstSave));
    }
    kill(game, SIGKILL);
    ASSERT_EQ(waitpid(game, &status, 0), game);

    const std::vector<Values> reported = savedStates(folder / "trace.jsonl", play.start);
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
  testing::Test::RecordProperty("trials", trials);
  testing::Test::RecordProperty("saves", static_cast<int>(states.size() - 1));
  testing::Test::RecordProperty("killsAfterASave", afterASave);
  testing::Test::RecordProperty("savesFoundUnreported", foundNewer);
  EXPECT_GT(afterASave, 0) << "some kills came after the game had saved";
}

TEST(GameKillTrial, AKillAtAnyMomentOfShoppingAndARunLosesNoSavedValueAndTearsNoSave) {
  // The defaults, four purchases and some payouts are saved.
  std::vector<Values> states;
  killTrials(kShopAndRun, 1u + 2u + 4u + 3u, 20261223u, states);
}

TEST(GameKillTrial, AKillAtAnyMomentOfWholeLevelsLosesNoSavedValueAndTearsNoSave) {
  std::vector<Values> states;
  killTrials(kWholeLevels, 1u + 2u + 1u + 1u, 20261224u, states);
  // "level" is written without a flush when a level is done; the next level's
  // first save makes it durable.
  EXPECT_GE(states.back().at("level"), 2) << "the bot went on into level 2 and saved there";
}

}  // namespace
