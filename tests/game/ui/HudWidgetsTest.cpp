/*
 * Tests small interface behaviours on a bare scene stepped by hand: trimming a pile of bills,
 * swinging an element from side to side, and popping pieces in and out by scale. Each test owns
 * its scene and frame loop and moves time only through runFrame, so every state is read at a known
 * moment. The pop tests also switch objects off and on, because being shown is what starts those
 * effects.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "game/ui/MoneyAmount.h"
#include "game/ui/PopIn.h"
#include "game/ui/PopOut.h"
#include "game/ui/uiAnimation.h"
#include "platform/core/Core.h"
#include "platform/time/FrameLoop.h"
#include "platform/ui/RectTransform.h"

using namespace platform;

namespace {

// A power of two is exact in binary, so frame times add up without rounding and frame counts turn
// directly into seconds.
constexpr double kFrame = 1.0 / 64.0;

TEST(MoneyAmount, KeepsTheLastBillsOfThePileAndRemovesTheFirst) {
  struct Pile {
    int bills;
    int keep;
    std::vector<std::string> left;
  };
  // With 5 bills and 3 to keep, the first 5 - 3 = 2 go. A pile smaller than the number to keep
  // loses nothing.
  for (const Pile& c : {Pile{5, 3, {"Bill2", "Bill3", "Bill4"}}, Pile{2, 3, {"Bill0", "Bill1"}},
                        Pile{3, 3, {"Bill0", "Bill1", "Bill2"}}, Pile{4, 1, {"Bill3"}}}) {
    Scene scene;
    FrameLoop loop;
    Object& pile = scene.createObject("Pile");
    for (int i = 0; i < c.bills; ++i) {
      scene.createObject("Bill" + std::to_string(i), &pile);
    }
    pile.addComponent<game::MoneyAmount>().billNumber = c.keep;
    loop.runFrame(scene, kFrame);
    std::vector<std::string> left;
    for (const Object* bill : pile.children()) {
      left.push_back(bill->name());
    }
    EXPECT_EQ(left, c.left) << c.bills << " bills, keep " << c.keep;
  }
}

TEST(uiAnimation, SwingsBetweenXAndMinusXAndRestsATenthAtEachEnd) {
  Scene scene;
  FrameLoop loop;
  Object& element = scene.createObject("Hand");
  auto& rect = element.addComponent<RectTransform>();
  rect.setAnchoredPosition({300.0f, 40.0f});
  element.addComponent<game::uiAnimation>();
  // Runs whole frames until the clock reaches t, so it can stop up to one frame late; calls must
  // use rising times.
  auto runUntil = [&](double t) {
    while (scene.clock().time() + 1e-9 < t) {
      loop.runFrame(scene, kFrame);
    }
  };
  runUntil(1.0);
  EXPECT_LT(rect.getAnchoredPosition().x, 300.0f);
  EXPECT_GT(rect.getAnchoredPosition().x, -300.0f) << "on its way";
  // The two rest checks, at 2.06 s and 4.16 s, are 2.1 s apart: one swing of 2 s plus one rest of
  // 0.1 s. Each falls inside a rest, so the position can be compared exactly.
  runUntil(2.06);
  EXPECT_FLOAT_EQ(rect.getAnchoredPosition().x, -300.0f) << "resting at the far end";
  EXPECT_FLOAT_EQ(rect.getAnchoredPosition().y, 40.0f) << "sideways only";
  runUntil(4.16);
  EXPECT_FLOAT_EQ(rect.getAnchoredPosition().x, 300.0f) << "and back";
  element.destroy();
  runUntil(4.5);  // the swing ends with its element, quietly
}

TEST(uiAnimation, AnElementAnchoredAtZeroStaysPut) {
  Scene scene;
  FrameLoop loop;
  Object& element = scene.createObject("Hand");
  auto& rect = element.addComponent<RectTransform>();
  element.addComponent<game::uiAnimation>();
  // 200 frames are 3.125 s, enough for the swing out, the rest and part of the way back.
  for (int i = 0; i < 200; ++i) {
    loop.runFrame(scene, kFrame);
    ASSERT_EQ(rect.getAnchoredPosition(), Vec2(0.0f)) << "frame " << i;
  }
}

TEST(PopIn, APieceShownGrowsFromNothingPastItsSizeAndSettlesOnIt) {
  Scene scene;
  FrameLoop loop;
  Object& banner = scene.createObject("Banner");
  banner.transform().setLocalScale({2.0f, 1.0f, 0.5f});
  banner.addComponent<game::PopIn>().seconds = 0.5f;
  // Hidden before the first frame, so the pop has not begun and the scale must stay as set until
  // the banner is shown.
  banner.setActive(false);
  for (int i = 0; i < 8; ++i) {
    loop.runFrame(scene, kFrame);
  }
  EXPECT_EQ(banner.transform().localScale(), Vec3(2.0f, 1.0f, 0.5f)) << "hidden, it waits";
  banner.setActive(true);
  loop.runFrame(scene, kFrame);
  EXPECT_LT(banner.transform().localScale().x, 0.5f) << "shown, it starts small";
  float widest = 0.0f;
  // 40 frames are 0.625 s, longer than the 0.5 s pop. The largest width is kept along the way,
  // because the overshoot is over by the time the scale settles.
  for (int i = 0; i < 40; ++i) {
    loop.runFrame(scene, kFrame);
    widest = std::max(widest, banner.transform().localScale().x);
  }
  EXPECT_GT(widest, 2.05f) << "overshoots once";
  const Vec3 settled = banner.transform().localScale();
  EXPECT_NEAR(settled.x, 2.0f, 1e-5f);
  EXPECT_NEAR(settled.y, 1.0f, 1e-5f);
  EXPECT_NEAR(settled.z, 0.5f, 1e-5f) << "and ends at the scale the scene gave it";
  for (int i = 0; i < 64; ++i) {
    loop.runFrame(scene, kFrame);
  }
  EXPECT_TRUE(banner.activeSelf()) << "without a showSeconds it stays";

  Object& sign = scene.createObject("Sign");
  auto& brief = sign.addComponent<game::PopIn>();
  brief.seconds = 0.25f;
  brief.showSeconds = 1.0f;
  // The bound of 89.6 gives 90 frames, about 1.41 s: past the 0.25 s pop and the 1 s shown, with
  // the shrinking under way. The 13 frames of the next loop bring it to about 1.61 s, when the
  // sign must be off.
  for (int i = 0; i < 64 * 1.4; ++i) {
    loop.runFrame(scene, kFrame);
  }
  EXPECT_TRUE(sign.activeSelf()) << "up for the pop and its second";
  EXPECT_GT(sign.transform().localScale().x, 0.3f);
  for (int i = 0; i < 64 * 0.2; ++i) {
    loop.runFrame(scene, kFrame);
  }
  EXPECT_FALSE(sign.activeSelf()) << "then it shrinks away and is switched off";
}

TEST(PopOut, ShownItShrinksItsTargetToNothingAndSwitchesItOff) {
  Scene scene;
  FrameLoop loop;
  Object& sign = scene.createObject("Sign");
  sign.transform().setLocalScale({2.0f, 1.0f, 0.5f});
  // The effect sits on an object of its own and acts on another, so showing this one is what sends
  // the sign away.
  Object& away = scene.createObject("SignAway");
  auto& popOut = away.addComponent<game::PopOut>();
  popOut.target = sign;
  popOut.seconds = 0.25f;
  away.setActive(false);
  for (int i = 0; i < 32; ++i) {
    loop.runFrame(scene, kFrame);
  }
  EXPECT_EQ(sign.transform().localScale(), Vec3(2.0f, 1.0f, 0.5f)) << "until it is shown";
  away.setActive(true);
  loop.runFrame(scene, kFrame);
  // With the frame above this makes 14 frames, about 0.22 s, just short of the 0.25 s. The 7
  // frames of the last loop reach about 0.33 s, past the end.
  for (int i = 0; i < 64 * 0.2; ++i) {
    loop.runFrame(scene, kFrame);
  }
  EXPECT_TRUE(sign.activeSelf()) << "on its way out";
  EXPECT_LT(sign.transform().localScale().x, 1.5f);
  for (int i = 0; i < 64 * 0.1; ++i) {
    loop.runFrame(scene, kFrame);
  }
  EXPECT_FALSE(sign.activeSelf()) << "then switched off";
  EXPECT_LT(sign.transform().localScale().x, 0.01f) << "at nothing";
}

}  // namespace
