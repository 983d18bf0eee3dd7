/*
 * Lets the bot play level 1 for 30 seconds, then checks the run twice over: the end state from a
 * dump, and the order of events from the trace. The dump has to be taken while the game lives, and
 * the trace is read after the game is destroyed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "app/support/HeadlessRun.h"

namespace level1_win_test {

using apptest::HeadlessRun;
using apptest::kFrame;
using Json = nlohmann::ordered_json;

/// Level 1 of the test tracks, a bare track, played by the bot from the start
/// button to the win panel: the squad crosses the finish line, meets the bonus
/// rows and the level is done.
TEST(Level1Win, TheBotWinsLevelOneWithTheFinishRewardAGemAndTheWinPanel) {
  HeadlessRun run{{{"level", 1}}};
  const std::filesystem::path tracePath = run.data.path() / "trace.jsonl";
  run.options.autoplay = true;
  run.options.tracePath = tracePath.string();
  run.remake();
  ASSERT_TRUE(run.game->init());
  for (int i = 0; i < static_cast<int>(30.0 / kFrame); ++i) {
    run.game->frame(kFrame);
  }
  const Json dump = run.game->runtime().dump(false);
  run.game = nullptr;

  std::vector<std::string> order;
  std::vector<std::int64_t> rewardSteps;
  // Set at the finish line, so that money steps from earlier in the run are not taken for the
  // reward.
  bool counting = false;
  for (const nlohmann::json& event : apptest::traceEvents(tracePath)) {
    const std::string name = event["event"];
    if (name == "finishLineCrossed") {
      EXPECT_EQ(event["reward"], 100);
      EXPECT_EQ(event["gems"], 1) << "one gem more";
      counting = true;
    } else if (name == "moneyStep" && counting && rewardSteps.size() < 3) {
      rewardSteps.push_back(event["part"].get<std::int64_t>());
    }
    if (name == "runStarted" || name == "bonusRowsLaid" || name == "ringsBuilt" ||
        name == "finishLineCrossed" || name == "levelDone" || name == "winPanelShown") {
      order.push_back(name);
    }
  }
  // The reward of 100 does not divide by three, so the first step carries the odd coin: 34 + 33 +
  // 33.
  EXPECT_EQ(rewardSteps, (std::vector<std::int64_t>{34, 33, 33}));
  // The bot goes on to another run within the 30 seconds and names may repeat, so six are
  // compared. The minimum keeps a shorter list from being read past its end.
  const std::vector<std::string> firstRun(
      order.begin(), order.begin() + std::min<std::ptrdiff_t>(6, std::ssize(order)));
  EXPECT_EQ(firstRun,
            (std::vector<std::string>{"runStarted", "bonusRowsLaid", "ringsBuilt",
                                      "finishLineCrossed", "levelDone", "winPanelShown"}));
  EXPECT_EQ(dump["store"]["level"], 2) << "the next level is stored";
  EXPECT_EQ(dump["level"], 2) << "and the bot's next run plays it";
}

}  // namespace level1_win_test
