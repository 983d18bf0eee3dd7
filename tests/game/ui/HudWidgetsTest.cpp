#include <gtest/gtest.h>

#include "game/ui/MoneyAmount.h"
#include "game/ui/uiAnimation.h"
#include "platform/core/Core.h"
#include "platform/time/FrameLoop.h"
#include "platform/ui/RectTransform.h"

using namespace platform;

namespace {

constexpr double kFrame = 1.0 / 64.0;

TEST(MoneyAmount, KeepsTheLastBillsOfThePileAndRemovesTheFirst) {
  struct Pile {
    int bills;
    int keep;
    std::vector<std::string> left;
  };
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
  auto runUntil = [&](double t) {
    while (scene.clock().time() + 1e-9 < t) {
      loop.runFrame(scene, kFrame);
    }
  };
  runUntil(1.0);
  EXPECT_LT(rect.getAnchoredPosition().x, 300.0f);
  EXPECT_GT(rect.getAnchoredPosition().x, -300.0f) << "on its way";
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
  for (int i = 0; i < 200; ++i) {
    loop.runFrame(scene, kFrame);
    ASSERT_EQ(rect.getAnchoredPosition(), Vec2(0.0f)) << "frame " << i;
  }
}

}  // namespace
