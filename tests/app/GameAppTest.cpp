#include <gtest/gtest.h>

#include <filesystem>

#include "app/GameApp.h"
#include "app/HeadlessHost.h"
#include "app/support/TrackAssets.h"
#include "platform/store/SqliteSettingsStore.h"
#include "platform/store/support/TempFolder.h"

namespace {

using apptest::kAssets;

app::Options optionsIn(const store_test::TempFolder& data) {
  app::Options options;
  options.dataDir = data.path().string();
  return options;
}

TEST(HeadlessHost, RunsFixedFramesForTheAskedGameTime) {
  store_test::TempFolder data;
  app::GameApp game(optionsIn(data), nullptr, kAssets);
  const auto result = app::HeadlessHost::run(game, 1.0, 1.0 / 60.0);
  EXPECT_TRUE(result.initialised);
  EXPECT_EQ(result.frames, 60u);
  EXPECT_NEAR(result.seconds, 1.0, 1e-9);
}

TEST(GameApp, QuitsOnceTheAskedFramesAreShownAndNotBefore) {
  store_test::TempFolder data;
  app::Options options = optionsIn(data);
  options.framesToShow = 3;
  app::GameApp game(options, nullptr, kAssets);
  ASSERT_TRUE(game.init());
  for (int frame = 1; frame <= 3; ++frame) {
    EXPECT_FALSE(game.wantsToQuit()) << "before frame " << frame;
    game.frame(1.0 / 60.0);
  }
  EXPECT_TRUE(game.wantsToQuit());
  game.shutdown();
}

TEST(GameApp, SaysOnceWhenTheAskedFramesAreOnScreen) {
  store_test::TempFolder data;
  app::Options options = optionsIn(data);
  options.framesToShow = 2;
  app::GameApp game(options, nullptr, kAssets);
  ASSERT_TRUE(game.init());
  testing::internal::CaptureStdout();
  game.frame(1.0 / 60.0);
  game.presented();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "one frame of two";
  testing::internal::CaptureStdout();
  game.frame(1.0 / 60.0);
  game.presented();
  game.presented();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "squadrun: 2 frames shown\n");
  game.shutdown();
}

TEST(GameApp, AStartInTheBackgroundAnswersAsAStartInPlace) {
  struct Case {
    const char* what;
    bool missingScript;
    bool starts;
  };
  for (const Case& c :
       {Case{"a plain start", false, true}, Case{"a script that cannot be read", true, false}}) {
    SCOPED_TRACE(c.what);
    store_test::TempFolder data;
    app::Options options = optionsIn(data);
    if (c.missingScript) {
      options.scriptPath = (data.path() / "no-such-script.txt").string();
    }
    app::GameApp inPlace(options, nullptr, kAssets);
    EXPECT_EQ(inPlace.init(), c.starts);
    inPlace.shutdown();
    store_test::TempFolder otherData;
    options.dataDir = otherData.path().string();
    app::GameApp behind(options, nullptr, kAssets);
    behind.initInBackground();
    EXPECT_EQ(behind.init(), c.starts);
    if (c.starts) {
      ASSERT_NE(behind.runtime().scene(), nullptr);
      behind.frame(1.0 / 60.0);
      EXPECT_GT(behind.scene().clock().time(), 0.0);
    }
    behind.shutdown();
  }
}

TEST(GameApp, GoingToTheBackgroundMakesEveryWriteDurable) {
  store_test::TempFolder data;
  app::GameApp game(optionsIn(data), nullptr, kAssets);
  ASSERT_TRUE(game.init());
  game.runtime().store().setInt("Money", 42);  // as the game writes a value without a flush
  game.event({app::AppEvent::Kind::Background});
  {
    // What a restart would find if the phone killed the app now.
    auto reopened = platform::SqliteSettingsStore::open(data.path());
    EXPECT_EQ(reopened->getInt("Money", -1), 42);
  }
  game.event({app::AppEvent::Kind::Foreground});
  game.runtime().store().setInt("Gem", 3);
  game.shutdown();
  auto reopened = platform::SqliteSettingsStore::open(data.path());
  EXPECT_EQ(reopened->getInt("Gem", -1), 3) << "a normal quit flushes too";
}

}  // namespace
