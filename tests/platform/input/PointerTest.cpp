/*
 * Feeds press, move and release events to a Pointer and checks the state it shows after each
 * latchFrame, then converts screen points to viewport space and back. Events that arrive between
 * two latches are gathered into one frame, so every check reads the state as of the last latch.
 * Each event carries a source and an id, and the pair decides whose events count.
 */
#include <gtest/gtest.h>

#include "platform/input/Pointer.h"
#include "platform/input/Screen.h"

using namespace platform;

namespace {

using Source = Pointer::Source;

TEST(Pointer, ReportsDownHeldAndUpPerFrame) {
  Pointer pointer;
  pointer.latchFrame();
  EXPECT_FALSE(pointer.held());

  pointer.press(Source::Mouse, 0, {10, 20});
  pointer.latchFrame();
  EXPECT_TRUE(pointer.wentDown());
  EXPECT_TRUE(pointer.held());
  EXPECT_EQ(pointer.position(), Vec2(10, 20));

  pointer.move(Source::Mouse, 0, {30, 20});
  pointer.latchFrame();
  EXPECT_FALSE(pointer.wentDown()) << "down only in the frame it happened";
  EXPECT_TRUE(pointer.held());
  EXPECT_EQ(pointer.position(), Vec2(30, 20));

  pointer.release(Source::Mouse, 0, {35, 20});
  pointer.latchFrame();
  EXPECT_TRUE(pointer.wentUp());
  EXPECT_FALSE(pointer.held());
  // A latch with no event before it clears the release, so wentUp lasts one frame.
  pointer.latchFrame();
  EXPECT_FALSE(pointer.wentUp());
}

TEST(Pointer, ATapWithinOneFrameStillShowsAsDownAndHeld) {
  Pointer pointer;
  pointer.press(Source::Finger, 5, {1, 1});
  pointer.release(Source::Finger, 5, {1, 1});
  // Both events precede this latch, so one frame must show both edges. Held stays true for that
  // frame although the finger is already up, and the next latch drops it.
  pointer.latchFrame();
  EXPECT_TRUE(pointer.wentDown());
  EXPECT_TRUE(pointer.held());
  EXPECT_TRUE(pointer.wentUp());
  pointer.latchFrame();
  EXPECT_FALSE(pointer.held());
}

TEST(Pointer, TheFirstFingerOrTheMouseOwnsThePointer) {
  // The same gesture from a finger and from the mouse gives the same state.
  for (Source source : {Source::Finger, Source::Mouse}) {
    Pointer pointer;
    pointer.press(source, 1, {100, 100});
    // A second finger and the other device are ignored while the first is down.
    pointer.press(Source::Finger, 2, {500, 500});
    pointer.move(Source::Finger, 2, {600, 600});
    // The id is the owner's but the device is not, so matching by id alone would let go here and
    // jump to {0, 0}.
    pointer.release(source == Source::Finger ? Source::Mouse : Source::Finger, 1, {0, 0});
    pointer.latchFrame();
    EXPECT_TRUE(pointer.held());
    EXPECT_EQ(pointer.position(), Vec2(100, 100));
    // The press was latched earlier, so unlike a tap this release clears held at once. The
    // position is the release's 130, not the move's 120.
    pointer.move(source, 1, {120, 100});
    pointer.release(source, 1, {130, 100});
    pointer.latchFrame();
    EXPECT_FALSE(pointer.held());
    EXPECT_EQ(pointer.position(), Vec2(130, 100));
  }
}

TEST(Pointer, CancelReleasesAHeldPointer) {
  Pointer pointer;
  pointer.press(Source::Finger, 1, {5, 5});
  pointer.latchFrame();
  pointer.cancel();
  pointer.latchFrame();
  EXPECT_FALSE(pointer.held());
  EXPECT_TRUE(pointer.wentUp());
}

TEST(Screen, ConvertsScreenPointsToViewportAtCornersAndCentre) {
  const Screen screen{540, 960, Vec4(0.0f)};
  struct Case {
    Vec3 screen;
    Vec3 viewport;
  };
  const Case cases[] = {
      {{0, 0, 0.3f}, {0, 0, 0.3f}},           {{540, 960, 0.3f}, {1, 1, 0.3f}},
      {{540, 0, 0.3f}, {1, 0, 0.3f}},         {{0, 960, 0.3f}, {0, 1, 0.3f}},
      {{270, 480, 0.3f}, {0.5f, 0.5f, 0.3f}},
  };
  for (const Case& c : cases) {
    const Vec3 v = screenToViewport(c.screen, screen);
    EXPECT_FLOAT_EQ(v.x, c.viewport.x);
    EXPECT_FLOAT_EQ(v.y, c.viewport.y);
    EXPECT_FLOAT_EQ(v.z, c.viewport.z) << "the near clip distance passes through";
    const Vec3 back = viewportToScreen(v, screen);
    EXPECT_FLOAT_EQ(back.x, c.screen.x);
    EXPECT_FLOAT_EQ(back.y, c.screen.y);
  }
  // A screen of no width and height gives zeros, not the result of a division by zero.
  EXPECT_EQ(screenToViewport({10, 10, 0}, Screen{0, 0, Vec4(0.0f)}), Vec3(0, 0, 0));
}

}  // namespace
