/*
 * Checks that a game sent to the background and brought back stands still under an overlay until
 * its resume button is pressed. SetUp leaves every test in that waiting state and notes the clock
 * in paused, which the tests compare with later times. They go on either by pressing the button by
 * name or by tapping where a freshly built layout puts it; game time moves only through the frames
 * they run.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "app/GameApp.h"
#include "app/support/HeadlessRun.h"
#include "app/support/TrackAssets.h"
#include "platform/input/Input.h"
#include "platform/store/SqliteSettingsStore.h"
#include "platform/store/support/TempFolder.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiSystem.h"

namespace {

using apptest::kAssets;
using apptest::kFrame;

// The showcase run on a 9:19.5 phone with a notch, sent away and brought back.
class Pause : public ::testing::Test {
 protected:
  void SetUp() override {
    options.dataDir = data.path().string();
    options.scenePath = (kAssets / "scenes" / "showcase.json").string();
    options.windowWidth = 540;
    options.windowHeight = 1170;
    game = std::make_unique<app::GameApp>(options, nullptr, kAssets);
    // A failure here ends SetUp and skips the test body; TearDown still runs.
    ASSERT_TRUE(game->init());
    // The insets are left, bottom, right and top in pixels: 40 at the bottom and 90 at the top.
    game->runtime().input().screen().safeInsets = {0.0f, 40.0f, 0.0f, 90.0f};
    game->frame(kFrame);
    game->event({app::AppEvent::Kind::Background});
    game->event({app::AppEvent::Kind::Foreground});
    game->frame(kFrame);
    // Read after a frame under the overlay, so any time that frame added would already be in it.
    paused = game->scene().clock().time();
  }
  void TearDown() override {
    if (game != nullptr) {
      game->shutdown();
    }
  }

  double time() { return game->scene().clock().time(); }

  void runFrames(int n) {
    for (int i = 0; i < n; ++i) {
      game->frame(kFrame);
    }
  }

  // A finger down and up at a point of the screen, from its top left as hosts count.
  void tap(platform::Vec2 fromTopLeft) {
    // One event serves for both halves of the tap, so the finger, its id and the point stay the
    // same; the frame between them lets the game see the finger down before it lifts.
    app::AppEvent e;
    e.kind = app::AppEvent::Kind::PointerDown;
    e.finger = true;
    e.pointerId = 3;
    e.x = fromTopLeft.x;
    e.y = fromTopLeft.y;
    game->event(e);
    game->frame(kFrame);
    e.kind = app::AppEvent::Kind::PointerUp;
    game->event(e);
    game->frame(kFrame);
  }

  // Where the resume button is on the screen, in pixels from the bottom left.
  platform::UiRect resumeButtonRect() {
    // Lays the scene out anew for the current screen. A button or element not found fails the test
    // and gives an empty rect instead of following a null pointer.
    platform::UiLayout layout;
    layout.build(game->scene(), game->runtime().input().screen());
    const platform::Object* button = game->scene().find(app::PauseOverlay::kButtonName);
    EXPECT_NE(button, nullptr);
    const platform::UiElement* element = button != nullptr ? layout.find(*button) : nullptr;
    EXPECT_NE(element, nullptr);
    return element != nullptr ? platform::UiLayout::screenRect(*element) : platform::UiRect{};
  }

  // Declared before game and so destroyed after it: the folder outlives the game that keeps its
  // store there.
  store_test::TempFolder data;
  app::Options options;
  std::unique_ptr<app::GameApp> game;
  double paused = 0.0;
};

TEST_F(Pause, TheGameStandsStillUnderTheOverlayUntilItsButtonIsPressedByName) {
  EXPECT_TRUE(game->awaitingResume());
  runFrames(30);
  // Exact on purpose: thirty frames may not move the clock at all.
  EXPECT_EQ(time(), paused);
  ASSERT_TRUE(platform::UiSystem::of(game->scene()).pressByName("ResumeButton"));
  game->frame(kFrame);
  EXPECT_FALSE(game->awaitingResume());
  // After one frame the overlay is inactive but still in the scene; its removal is checked only
  // after the further frames.
  EXPECT_FALSE(game->scene().find("PauseOverlay")->activeInHierarchy()) << "gone at once";
  runFrames(6);
  // Seven frames have run since the press but six count: the one that handles the press adds no
  // time.
  EXPECT_NEAR(time(), paused + 6 * kFrame, 1e-9);
  EXPECT_EQ(game->scene().find("PauseOverlay"), nullptr) << "and removed";
}

TEST_F(Pause, AFingerOnTheButtonGoesOnAndAFingerBesideItDoesNot) {
  const platform::UiRect rect = resumeButtonRect();
  const float height = static_cast<float>(options.windowHeight);
  // Layout rects count y from the bottom and taps from the top, hence the subtraction: in a window
  // 1170 high, a centre at 400 is tapped at 770.
  tap({rect.min.x - 20.0f, height - rect.center().y});  // on the shade beside it
  runFrames(5);
  EXPECT_TRUE(game->awaitingResume());
  EXPECT_EQ(time(), paused);
  tap({rect.center().x, height - rect.center().y});
  EXPECT_FALSE(game->awaitingResume());
  runFrames(3);
  EXPECT_NEAR(time(), paused + 3 * kFrame, 1e-9);
}

TEST_F(Pause, TheButtonIsLargeAndInsideTheSafeMargins) {
  const platform::UiRect rect = resumeButtonRect();
  const platform::Screen& screen = game->runtime().input().screen();
  // A phone 360 dp wide is the narrowest the game is made for.
  const float pixelsPerDp = static_cast<float>(screen.width) / 360.0f;
  // A window 540 wide gives 1.5 pixels per dp, so 48 dp are 72 pixels.
  EXPECT_GE(rect.size().x, 48.0f * pixelsPerDp);
  EXPECT_GE(rect.size().y, 48.0f * pixelsPerDp);
  EXPECT_GE(rect.min.x, screen.safeInsets.x);
  EXPECT_GE(rect.min.y, screen.safeInsets.y);
  EXPECT_LE(rect.max.x, static_cast<float>(screen.width) - screen.safeInsets.z);
  EXPECT_LE(rect.max.y, static_cast<float>(screen.height) - screen.safeInsets.w);
}

TEST_F(Pause, LeavingAgainBeforeGoingOnSavesAgainAndKeepsOneOverlay) {
  game->runtime().store().setInt("Money", 7);
  game->event({app::AppEvent::Kind::Background});
  {
    // A second store opened on the same folder reads what was saved, not what the game holds in
    // memory; -1 would mean the key never got there. The block closes it before the game comes
    // back.
    auto reopened = platform::SqliteSettingsStore::open(data.path());
    EXPECT_EQ(reopened->getInt("Money", -1), 7) << "durable before the app may be killed";
  }
  game->event({app::AppEvent::Kind::Foreground});
  runFrames(3);
  EXPECT_EQ(time(), paused);
  int overlays = 0;
  // Counts over the roots because find gives back a single object and would not show a second
  // overlay.
  for (const platform::Object* root : game->scene().roots()) {
    overlays += root->name() == "PauseOverlay" ? 1 : 0;
  }
  EXPECT_EQ(overlays, 1);
}

TEST_F(Pause, ASceneLoadedWhileWaitingGetsTheOverlayAndStaysStill) {
  game->runtime().scenes().requestLoad(0);
  runFrames(2);
  EXPECT_NE(game->scene().find("PauseOverlay"), nullptr);
  EXPECT_EQ(time(), paused);
  EXPECT_TRUE(platform::UiSystem::of(game->scene()).pressByName("ResumeButton"));
  // Two frames, since the one that takes the press leaves the clock where it was.
  runFrames(2);
  EXPECT_GT(time(), paused);
}

}  // namespace
