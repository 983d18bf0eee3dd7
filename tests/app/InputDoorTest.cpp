#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "app/support/HeadlessRun.h"
#include "app/support/TrackAssets.h"
#include "platform/store/support/TempFolder.h"

namespace {

using apptest::kAssets;
using apptest::kFrame;
constexpr int kWidth = 540;
constexpr int kHeight = 960;

/// One touch of the run below, in viewport coordinates as a script writes them.
struct Touch {
  double time;
  app::AppEvent::Kind kind;
  float x;
  float y;
};

// A tap on the start button (in the lower third, under a right thumb), then a
// drag to the right, held, and let go.
const std::vector<Touch> kTouches = {
    {0.5, app::AppEvent::Kind::PointerDown, 0.80f, 0.33f},
    {0.6, app::AppEvent::Kind::PointerUp, 0.80f, 0.33f},
    {1.0, app::AppEvent::Kind::PointerDown, 0.50f, 0.20f},
    {1.1, app::AppEvent::Kind::PointerMove, 0.60f, 0.20f},
    {1.2, app::AppEvent::Kind::PointerMove, 0.75f, 0.20f},
    {2.0, app::AppEvent::Kind::PointerUp, 0.75f, 0.20f},
};

std::string scriptText() {
  std::string text;
  for (const Touch& t : kTouches) {
    const char* verb = t.kind == app::AppEvent::Kind::PointerDown   ? "down"
                       : t.kind == app::AppEvent::Kind::PointerMove ? "move"
                                                                    : "up";
    text += std::to_string(t.time) + " " + verb;
    if (t.kind != app::AppEvent::Kind::PointerUp) {
      text += " " + std::to_string(t.x) + " " + std::to_string(t.y);
    }
    text += "\n";
  }
  return text;
}

enum class Source { Script, Finger, Mouse };

/// The game played for three seconds with the touches coming from `source`,
/// and its end state. A finger or the mouse comes in as a window host reports
/// them: between frames, in pixels from the top left.
std::string play(Source source) {
  store_test::TempFolder data;
  app::Options options;
  options.dataDir = data.path().string();
  options.seed = 11;
  options.windowWidth = kWidth;
  options.windowHeight = kHeight;
  if (source == Source::Script) {
    options.scriptPath = (data.path() / "touches.txt").string();
    std::ofstream(options.scriptPath) << scriptText();
  }
  app::GameApp game(options, nullptr, kAssets);
  EXPECT_TRUE(game.init());
  std::size_t next = 0;
  double time = 0.0;
  for (int frame = 0; frame < 180; ++frame) {
    time += kFrame;  // the game time this frame reaches, added up as the clock adds it
    while (source != Source::Script && next < kTouches.size() &&
           kTouches[next].time <= time + 1e-9) {
      const Touch& t = kTouches[next++];
      app::AppEvent e;
      e.kind = t.kind;
      e.finger = source == Source::Finger;
      e.pointerId = e.finger ? 5 : 0;
      e.x = t.x * static_cast<float>(kWidth);
      e.y = static_cast<float>(kHeight) - t.y * static_cast<float>(kHeight);
      EXPECT_TRUE(game.event(e));
    }
    game.frame(kFrame);
  }
  EXPECT_EQ(game.failure(), "");
  const auto dump = game.runtime().dump();
  EXPECT_FALSE(dump["panels"]["start"]) << "the tap on the start button started the run";
  EXPECT_GT(dump["player"]["position"][0].get<float>(), 0.3f) << "the drag steered right";
  game.shutdown();
  return dump.dump(1);
}

TEST(InputDoor, AFingerTheMouseAndAScriptPlayTheSameGame) {
  const std::string scripted = play(Source::Script);
  EXPECT_EQ(play(Source::Finger), scripted) << "a finger through App::event";
  EXPECT_EQ(play(Source::Mouse), scripted) << "the mouse through App::event";
}

TEST(InputDoor, APressByNameSaysWhetherTheSceneHasThatButton) {
  store_test::TempFolder data;
  app::Options options;
  options.dataDir = data.path().string();
  app::GameApp game(options, nullptr, kAssets);
  ASSERT_TRUE(game.init());
  game.frame(kFrame);
  app::AppEvent press;
  press.kind = app::AppEvent::Kind::Press;
  press.button = "NoSuchButton";
  EXPECT_FALSE(game.event(press));
  press.button = "StartButton";
  EXPECT_TRUE(game.event(press));
  game.frame(kFrame);
  EXPECT_FALSE(game.runtime().dump(false)["panels"]["start"]) << "the press started the run";
  game.shutdown();
}

}  // namespace
