/*
 * Checks how SDL events become the app's own events, how the game reacts to them, and what the SDL
 * host answers when it cannot open a window. The translation tests feed hand-made SDL_Event values
 * to one SdlEvents object, whose background state and scale carry over from call to call, so the
 * order of the calls matters. The game test skips SDL and passes app events straight to a game
 * without a render backend. The host test steers SDL through the SDL_VIDEODRIVER environment
 * variable, which belongs to the whole process.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <string>

#include "app/GameApp.h"
#include "app/SdlEvents.h"
#include "app/SdlHost.h"
#include "platform/input/Input.h"
#include "platform/store/support/TempFolder.h"

namespace {

// Builds a window event with every other field zeroed. For a size change, data1 and data2 carry
// the new width and height.
SDL_Event windowEvent(Uint8 what, int data1 = 0, int data2 = 0) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  e.window.data1 = data1;
  e.window.data2 = data2;
  return e;
}

TEST(SdlEvents, ReportBackgroundAndForegroundOnceWhicheverWayTheyCome) {
  app::SdlEvents events;
  SDL_Event willLeave{};
  willLeave.type = SDL_APP_WILLENTERBACKGROUND;
  SDL_Event didLeave{};
  didLeave.type = SDL_APP_DIDENTERBACKGROUND;
  SDL_Event back{};
  back.type = SDL_APP_DIDENTERFOREGROUND;

  auto e = events.translate(willLeave);
  ASSERT_TRUE(e.has_value());
  EXPECT_EQ(e->kind, app::AppEvent::Kind::Background);
  // The second and third notices tell of a state already reported, so they give no event; a
  // repeated Background would make the app leave twice.
  EXPECT_FALSE(events.translate(didLeave).has_value());
  EXPECT_FALSE(events.translate(windowEvent(SDL_WINDOWEVENT_MINIMIZED)).has_value());
  e = events.translate(back);
  ASSERT_TRUE(e.has_value());
  EXPECT_EQ(e->kind, app::AppEvent::Kind::Foreground);
  // Already in the foreground since the previous event, so the restored window adds nothing.
  EXPECT_FALSE(events.translate(windowEvent(SDL_WINDOWEVENT_RESTORED)).has_value());

  // On a desktop: the window minimised, then shown again.
  e = events.translate(windowEvent(SDL_WINDOWEVENT_MINIMIZED));
  ASSERT_TRUE(e.has_value());
  EXPECT_EQ(e->kind, app::AppEvent::Kind::Background);
  EXPECT_TRUE(events.inBackground());
  e = events.translate(windowEvent(SDL_WINDOWEVENT_RESTORED));
  ASSERT_TRUE(e.has_value());
  EXPECT_EQ(e->kind, app::AppEvent::Kind::Foreground);
}

TEST(SdlEvents, GivePointerPositionsInDrawablePixelsAndKeepFingersApartFromTheMouse) {
  app::SdlEvents events;
  events.setScale(2.0f, 1080, 1920);  // a high-DPI window of 540 x 960 points
  SDL_Event click{};
  click.type = SDL_MOUSEBUTTONDOWN;
  click.button.button = SDL_BUTTON_LEFT;
  click.button.x = 100;
  click.button.y = 300;
  auto e = events.translate(click);
  ASSERT_TRUE(e.has_value());
  EXPECT_EQ(e->kind, app::AppEvent::Kind::PointerDown);
  // Mouse positions arrive in window points and are multiplied by the scale: 100 x 2 = 200 and 300
  // x 2 = 600.
  EXPECT_FLOAT_EQ(e->x, 200.0f);
  EXPECT_FLOAT_EQ(e->y, 600.0f);
  EXPECT_FALSE(e->finger);

  SDL_Event fromTouch = click;
  // SDL also makes mouse events out of touches and marks them with this id. Passing them on would
  // count one touch twice.
  fromTouch.button.which = SDL_TOUCH_MOUSEID;
  EXPECT_FALSE(events.translate(fromTouch).has_value()) << "the finger event carries it";

  SDL_Event finger{};
  finger.type = SDL_FINGERMOTION;
  finger.tfinger.x = 0.5f;
  finger.tfinger.y = 0.25f;
  finger.tfinger.fingerId = 7;
  e = events.translate(finger);
  ASSERT_TRUE(e.has_value());
  EXPECT_EQ(e->kind, app::AppEvent::Kind::PointerMove);
  // Finger positions are fractions of the window, so they are multiplied by the drawable size and
  // not by the scale: 0.5 x 1080 = 540 and 0.25 x 1920 = 480.
  EXPECT_FLOAT_EQ(e->x, 540.0f);
  EXPECT_FLOAT_EQ(e->y, 480.0f);
  EXPECT_TRUE(e->finger);
  EXPECT_EQ(e->pointerId, 7);

  e = events.translate(windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 600, 800));
  ASSERT_TRUE(e.has_value());
  EXPECT_EQ(e->kind, app::AppEvent::Kind::Resize);
  // The new size comes in points as well: 600 x 2 = 1200 and 800 x 2 = 1600.
  EXPECT_EQ(e->width, 1200);
  EXPECT_EQ(e->height, 1600);

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  e = events.translate(quit);
  ASSERT_TRUE(e.has_value());
  EXPECT_EQ(e->kind, app::AppEvent::Kind::Quit);
}

TEST(GameApp, TheClockStopsInTheBackgroundAndAPointerDragIsLetGo) {
  store_test::TempFolder data;
  app::Options options;
  options.dataDir = data.path().string();
  app::GameApp game(options, nullptr, std::filesystem::path(SR_SOURCE_DIR) / "assets");
  ASSERT_TRUE(game.init());
  game.frame(0.25);
  app::AppEvent down;
  down.kind = app::AppEvent::Kind::PointerDown;
  down.x = 100.0f;
  down.y = 160.0f;  // from the top of a 960 pixel high screen
  game.event(down);
  game.frame(0.25);
  // Held by reference, so the check after the move to the background sees the pointer's state at
  // that time.
  const platform::Pointer& pointer = game.runtime().input().pointer();
  EXPECT_TRUE(pointer.held());
  // The vertical axis is flipped: 960 - 160 = 800.
  EXPECT_FLOAT_EQ(pointer.position().y, 800.0f) << "the game counts from the bottom";

  game.event({app::AppEvent::Kind::Background});
  const double paused = game.scene().clock().time();
  for (int i = 0; i < 10; ++i) {
    game.frame(0.25);
  }
  // Compared exactly: ten frames of 0.25 s must add nothing at all, where a running clock would
  // have moved.
  EXPECT_EQ(game.scene().clock().time(), paused);
  EXPECT_FALSE(pointer.held()) << "a drag does not survive leaving the app";
  game.event({app::AppEvent::Kind::Foreground});
  game.frame(0.25);
  EXPECT_EQ(game.scene().clock().time(), paused) << "back, but paused until the player goes on";
  game.shutdown();
}

TEST(SdlHost, WithoutAnyVideoDriverSaysSoInsteadOfCrashing) {
  ASSERT_EQ(setenv("SDL_VIDEODRIVER", "no-such-driver", 1), 0);
  app::SdlHost host;
  std::string error;
  EXPECT_FALSE(host.open(540, 960, error));
  EXPECT_NE(error.find("no display, and no offscreen driver"), std::string::npos) << error;
  // This driver gets past the display check but offers no OpenGL, so the second failure must name
  // the missing context instead.
  ASSERT_EQ(setenv("SDL_VIDEODRIVER", "dummy", 1), 0);
  EXPECT_FALSE(host.open(540, 960, error));
  EXPECT_NE(error.find("OpenGL ES 3.0"), std::string::npos) << error;
  // The variable outlives this test, so it is left on a driver with which later tests in the same
  // process can try to open a window.
  ASSERT_EQ(setenv("SDL_VIDEODRIVER", "offscreen", 1), 0);
}

}  // namespace
