/*
 * Drives app::GameApp without a window: construct it with a temporary data folder and the test
 * assets, call init, send frames and events, then shut down. Some tests call initInBackground
 * before init, and init then delivers the result of that start. What happened is read from the
 * scene's clock, the state dump, the settings store, standard output or a recording render
 * backend. The data folder is declared before the game that uses it, so it is still there when the
 * game is destroyed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "app/GameStateDump.h"
#include "app/HeadlessHost.h"
#include "app/support/TrackAssets.h"
#include "platform/data/ObjectPath.h"
#include "platform/store/SqliteSettingsStore.h"
#include "platform/store/support/TempFolder.h"

namespace {

using apptest::kAssets;

// Only the path is kept, so the folder object must outlive any game started with these options.
app::Options optionsIn(const store_test::TempFolder& data) {
  app::Options options;
  options.dataDir = data.path().string();
  return options;
}

TEST(HeadlessHost, RunsFixedFramesForTheAskedGameTime) {
  store_test::TempFolder data;
  app::GameApp game(optionsIn(data), nullptr, kAssets);
  // The host starts the game itself, so init is not called first. One second in steps of 1/60
  // gives 60 frames.
  const auto result = app::HeadlessHost::run(game, 1.0, 1.0 / 60.0);
  EXPECT_TRUE(result.initialised);
  EXPECT_EQ(result.frames, 60u);
  // Compared with a tolerance because 1/60 has no exact binary form and adding it up leaves a
  // rounding error.
  EXPECT_NEAR(result.seconds, 1.0, 1e-9);
}

TEST(GameApp, QuitsOnceTheAskedFramesAreShownAndNotBefore) {
  store_test::TempFolder data;
  app::Options options = optionsIn(data);
  options.framesToShow = 3;
  app::GameApp game(options, nullptr, kAssets);
  ASSERT_TRUE(game.init());
  for (int frame = 1; frame <= 3; ++frame) {
    // Asked before the frame runs, so the last check sees two frames done and must still say no.
    // The answer turns only after the third, and presented() is not needed for it.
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
  // Reading the captured text ended the first capture, so a second one has to begin before the
  // next frame.
  testing::internal::CaptureStdout();
  game.frame(1.0 / 60.0);
  game.presented();
  // A further call with the count already reached must not print the line again.
  game.presented();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "squadrun: 2 frames shown\n");
  game.shutdown();
}

// Runs the same options both ways and expects the same answer from init, for a start that works
// and for one that fails. Shutdown is also called after a failed init.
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
    // A second folder keeps the background start from reading anything the first game saved.
    store_test::TempFolder otherData;
    options.dataDir = otherData.path().string();
    app::GameApp behind(options, nullptr, kAssets);
    behind.initInBackground();
    EXPECT_EQ(behind.init(), c.starts);
    if (c.starts) {
      ASSERT_NE(behind.runtime().scene(), nullptr);
      behind.frame(1.0 / 60.0);
      // Two frames are needed: after a background start the first one only draws, so the clock
      // moves with the second.
      behind.frame(1.0 / 60.0);
      EXPECT_GT(behind.scene().clock().time(), 0.0);
    }
    behind.shutdown();
  }
}

TEST(GameApp, AStartInTheBackgroundDrawsTheFirstFrameAStartInPlaceDraws) {
  store_test::TempFolder data;
  app::Options options = optionsIn(data);
  // The same seed for both games, so that chance cannot make their dumps differ.
  options.seed = 7;
  app::GameApp inPlace(options, nullptr, kAssets);
  ASSERT_TRUE(inPlace.init());
  // A step of zero length, to be matched by the logic that the background start runs ahead of the
  // first frame.
  ASSERT_TRUE(inPlace.frame(0.0));
  const std::string firstInPlace = inPlace.runtime().dump().dump();
  inPlace.shutdown();

  store_test::TempFolder otherData;
  options.dataDir = otherData.path().string();
  app::GameApp behind(options, nullptr, kAssets);
  behind.initInBackground();
  ASSERT_TRUE(behind.init());
  EXPECT_EQ(behind.scene().clock().frameCount(), 1u) << "the first frame's logic ran in the start";
  // The 1/60 passed here must leave no trace: the frame count stays at 1 and the dump equals that
  // of the zero step above.
  ASSERT_TRUE(behind.frame(1.0 / 60.0));
  EXPECT_EQ(behind.scene().clock().frameCount(), 1u) << "the first frame only draws";
  EXPECT_EQ(behind.runtime().dump().dump(), firstInPlace);
  ASSERT_TRUE(behind.frame(1.0 / 60.0));
  EXPECT_EQ(behind.scene().clock().frameCount(), 2u);
  EXPECT_GT(behind.scene().clock().time(), 0.0);
  behind.shutdown();
}

// The logic run during the start is only good for the screen it saw. An event between init and the
// first frame makes that frame run its logic again, so the count is 2: one from the start and one
// from the frame.
TEST(GameApp, TheFirstFrameRunsItsLogicAgainWhenTheStartSawAnotherScreen) {
  app::AppEvent resized;
  resized.kind = app::AppEvent::Kind::Resize;
  resized.width = 1080;
  resized.height = 1920;
  // Copied from resized to keep the event kind; only the size and the insets change.
  app::AppEvent insets = resized;
  insets.width = 540;
  insets.height = 960;
  insets.safeInsets = {0.0f, 40.0f, 0.0f, 80.0f};
  struct Case {
    const char* what;
    std::vector<app::AppEvent> events;
  };
  for (const Case& c :
       {Case{"a drawable of another size", {resized}}, Case{"the same size with notches", {insets}},
        Case{"a trip to the background",
             {{app::AppEvent::Kind::Background}, {app::AppEvent::Kind::Foreground}}}}) {
    SCOPED_TRACE(c.what);
    store_test::TempFolder data;
    app::GameApp game(optionsIn(data), nullptr, kAssets);
    game.initInBackground();
    ASSERT_TRUE(game.init());
    // The events must arrive before the first frame, while the result of the early logic is still
    // waiting to be drawn.
    for (const app::AppEvent& e : c.events) {
      game.event(e);
    }
    EXPECT_TRUE(game.frame(1.0 / 60.0));
    EXPECT_EQ(game.scene().clock().frameCount(), 2u);
    game.shutdown();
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
    // Opened while the game is still running, so the value must already be on disk. A write that
    // was not flushed would come back as the fallback -1.
    EXPECT_EQ(reopened->getInt("Money", -1), 42);
  }
  game.event({app::AppEvent::Kind::Foreground});
  game.runtime().store().setInt("Gem", 3);
  game.shutdown();
  auto reopened = platform::SqliteSettingsStore::open(data.path());
  EXPECT_EQ(reopened->getInt("Gem", -1), 3) << "a normal quit flushes too";
}

/// Keeps the level labels of every frame it is asked to draw: what the player
/// would read on each picture.
class LabelRecorder final : public platform::RenderBackend {
 public:
  using RenderBackend::drawFrame;
  // Keeps a reference because the game takes ownership of the backend. The vector belongs to the
  // test and must outlive the game.
  explicit LabelRecorder(std::vector<std::string>& shown) : shown_(shown) {}
  [[nodiscard]] std::string_view name() const noexcept override { return "labels"; }
  void drawFrame(const platform::Scene& scene, const platform::Screen& /*screen*/) override {
    nlohmann::ordered_json state;
    app::addGameState(scene, state);
    // A label that is missing or not text makes get throw, so it cannot slip by as an empty entry.
    shown_.push_back(state["labels"]["level"].get<std::string>() + " " +
                     state["labels"]["nextLevel"].get<std::string>());
  }

 private:
  std::vector<std::string>& shown_;
};

TEST(GameApp, NoPictureAfterANewLevelLoadsShowsItBeforeItHasStarted) {
  // Retry and Next both load the game scene afresh; its file says level 1.
  struct EndPanel {
    const char* path;
    const char* button;
  };
  for (const auto& [panel, button] : {EndPanel{"Canvas/SafeArea/FailPanel", "RetryButton"},
                                      EndPanel{"Canvas/SafeArea/WinPanel", "NextButton"}}) {
    SCOPED_TRACE(button);
    store_test::TempFolder data;
    app::Options options = optionsIn(data);
    // Level 5 differs from the 1 in the scene file, so a picture drawn before the level has
    // started would give itself away.
    options.sets = {{"level", 5}};
    std::vector<std::string> shown;
    app::GameApp game(options, std::make_unique<LabelRecorder>(shown), kAssets);
    ASSERT_TRUE(game.init());
    EXPECT_TRUE(game.frame(1.0 / 60.0));
    // The end panel as the end of a run shows it, its button then pressed.
    const platform::PathLookup found = platform::findByPath(game.scene().roots(), panel);
    ASSERT_NE(found.object, nullptr) << found.error;
    // The object belongs to the scene that the press is about to replace, so it is used only
    // before then.
    found.object->setActive(true);
    const std::uint64_t loads = game.runtime().scenes().loads();
    app::AppEvent press;
    press.kind = app::AppEvent::Kind::Press;
    press.button = button;
    ASSERT_TRUE(game.event(press));
    // A false return means there is no picture to show, and the recorder must not have been called
    // for this frame.
    EXPECT_FALSE(game.frame(1.0 / 60.0)) << "the frame that loads the level is not shown";
    ASSERT_EQ(game.runtime().scenes().loads(), loads + 1) << "the press loaded the scene";
    for (int frame = 0; frame < 3; ++frame) {
      EXPECT_TRUE(game.frame(1.0 / 60.0));
    }
    // Four pictures: one before the press and three after it. A fifth entry would mean the loading
    // frame was drawn, and a label other than "5 6" that a scene was shown too early.
    EXPECT_EQ(shown, std::vector<std::string>(4, "5 6"));
    game.shutdown();
  }
}

}  // namespace
