#include "app/LevelPlay.h"

#include <gtest/gtest.h>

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

TEST(LevelPlay, TemplateZeroIsPlayedAtItsFirstLevel) {
  EXPECT_EQ(app::firstLevelOf(0), 54);
  EXPECT_EQ(app::firstLevelOf(4), 4);
  EXPECT_EQ(app::firstLevelOf(27), 27);
}

}  // namespace
