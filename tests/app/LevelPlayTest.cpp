#include "app/LevelPlay.h"

#include <gtest/gtest.h>

#include <string>

#include "app/support/HeadlessRun.h"

namespace {

TEST(LevelPlay, APlayerWhoNeverSteersShootsLevelTwoDownTheMiddleAndIsReportedSo) {
  // Twelve seconds see both bats and the block enemy in the middle lane die.
  const app::LevelOutcome straight = app::playLevel(apptest::trackAssets(), 2, false, 12.0);
  ASSERT_TRUE(straight.ran);
  EXPECT_FALSE(straight.won);
  EXPECT_FALSE(straight.failed);
  EXPECT_NEAR(straight.seconds, 11.5, 0.1) << "from the start press half a second in";
  EXPECT_GT(straight.moneyEarned, 0) << "the bats pay";
  EXPECT_EQ(straight.leadLetter, 0);
  EXPECT_EQ(straight.membersLost, 0);
  EXPECT_EQ(app::describe(straight).rfind("slow", 0), 0u) << app::describe(straight);
  EXPECT_EQ(straight.squeezes, 0) << "the big blocks beside the middle leave room";
  EXPECT_NE(app::describe(straight).find("squeezes  0  wall  -"), std::string::npos)
      << "no wall on this track: " << app::describe(straight);

  const app::LevelOutcome bot = app::playLevel(apptest::trackAssets(), 2, true, 12.0);
  ASSERT_TRUE(bot.ran);
  EXPECT_NE(app::describe(bot), app::describe(straight)) << "the bot takes another line";
}

TEST(LevelPlay, LevelThreeIsLostByThePlayerWhoNeverSteersAndNotByTheBot) {
  // Its first wall takes one of the two runners; only merging with the loose
  // shooters on the right grows the last one enough for the second wall.
  const app::LevelOutcome straight = app::playLevel(apptest::trackAssets(), 3, false, 12.0);
  EXPECT_TRUE(straight.failed);
  EXPECT_EQ(straight.membersLost, 2);
  EXPECT_EQ(straight.leadLetter, -1) << "no lead left";
  EXPECT_NE(app::describe(straight).find("lead     -"), std::string::npos)
      << app::describe(straight);
  EXPECT_EQ(straight.tightestWall, -3) << "the first wall (16) took a runner of 2";
  EXPECT_NE(app::describe(straight).find("wall -3"), std::string::npos) << app::describe(straight);
  const app::LevelOutcome bot = app::playLevel(apptest::trackAssets(), 3, true, 12.0);
  EXPECT_FALSE(bot.failed);
  EXPECT_EQ(bot.membersLost, 1);
  EXPECT_EQ(bot.leadLetter, 3) << "three merges: 16";
  EXPECT_EQ(bot.tightestWall, -3) << "the second wall (8) passed with letters to spare counts less";
}

/// Every event the bot's play of `level` of the shipped levels traces in its
/// first `seconds`, with its game time and fields, one a line.
std::string tracedPlay(std::int32_t level, double seconds) {
  apptest::HeadlessRun run({{"level", level}});
  const std::filesystem::path trace = run.data.path() / "trace.jsonl";
  run.assets = apptest::kAssets;
  run.options.autoplay = true;
  run.options.tracePath = trace.string();
  run.remake();
  static_cast<void>(run.play(seconds));
  run.game = nullptr;  // closes the trace
  std::string played;
  for (const auto& event : apptest::traceEvents(trace)) {
    played += event.dump() + "\n";
  }
  return played;
}

TEST(LevelPlay, ALevelPlaysTheSameWhateverThisProcessLoadedBefore) {
  // Level 13 was lost after the levels before it in one process and won
  // alone: the contacts of a physics step came in the order of the handle
  // slots that the earlier scenes had freed (ContactOrder shows it on two
  // triggers), so that two members touching a loose shooter in one step
  // merged it in one process and had it punched away in another.
  const std::string alone = tracedPlay(13, 27.0);
  for (const std::int32_t before : {7, 8}) {
    static_cast<void>(app::playLevel(apptest::kAssets, before, true, 1.0));
  }
  const std::string after = tracedPlay(13, 27.0);
  ASSERT_NE(alone.find("\"event\":\"merge\""), std::string::npos) << alone;
  EXPECT_TRUE(alone == after) << "level 13 alone:\n" << alone << "after levels 7 and 8:\n" << after;
}

TEST(LevelPlay, TemplateZeroIsPlayedAtItsFirstLevel) {
  EXPECT_EQ(app::firstLevelOf(0), 54);
  EXPECT_EQ(app::firstLevelOf(4), 4);
  EXPECT_EQ(app::firstLevelOf(27), 27);
}

}  // namespace
