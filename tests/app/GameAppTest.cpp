#include <gtest/gtest.h>

#include "app/GameApp.h"
#include "app/HeadlessHost.h"

namespace {

TEST(HeadlessHost, RunsFixedFramesForTheAskedGameTime) {
  app::GameApp game(app::Options{});
  const auto result = app::HeadlessHost::run(game, 1.0, 1.0 / 60.0);
  EXPECT_TRUE(result.initialised);
  EXPECT_EQ(result.frames, 60u);
  EXPECT_NEAR(result.seconds, 1.0, 1e-9);
}

TEST(GameApp, TheClockStandsStillInTheBackground) {
  app::GameApp game(app::Options{});
  ASSERT_TRUE(game.init());
  game.frame(0.5);
  game.event({app::AppEvent::Kind::Background});
  EXPECT_TRUE(game.inBackground());
  game.frame(0.5);
  game.frame(0.5);
  EXPECT_NEAR(game.scene().clock().time(), 0.5, 1e-9);
  game.event({app::AppEvent::Kind::Foreground});
  game.frame(0.5);
  EXPECT_NEAR(game.scene().clock().time(), 1.0, 1e-9);
  game.event({app::AppEvent::Kind::Quit});
  EXPECT_TRUE(game.wantsToQuit());
  game.shutdown();
}

}  // namespace
