/*
 * Checks layout results against rectangles worked out by hand. The layout tests build a small
 * object tree under a Canvas, run UiLayout::build for a Screen, then look elements up by object
 * and compare their rects. Those rects are in canvas units with y growing upward, while screenRect
 * gives pixels. The last test needs no scene and checks the limits on a UiImage's fill.
 */
#include <gtest/gtest.h>

#include "platform/core/Core.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiLayout.h"

using namespace platform;

namespace {

// Callers reach the new object through the returned component, to parent further elements to it,
// and keep using that reference after adding them.
RectTransform& addElement(Scene& scene, Object& parent, const char* name, Vec2 anchorMin,
                          Vec2 anchorMax, Vec2 pivot, Vec2 position, Vec2 size) {
  Object& object = scene.createObject(name, &parent);
  auto& rt = object.addComponent<RectTransform>();
  rt.anchorMin = anchorMin;
  rt.anchorMax = anchorMax;
  rt.pivot = pivot;
  rt.anchoredPosition = position;
  rt.sizeDelta = size;
  return rt;
}

void expectRect(const UiRect& r, Vec2 min, Vec2 max) {
  EXPECT_NEAR(r.min.x, min.x, 1e-3f);
  EXPECT_NEAR(r.min.y, min.y, 1e-3f);
  EXPECT_NEAR(r.max.x, max.x, 1e-3f);
  EXPECT_NEAR(r.max.y, max.y, 1e-3f);
}

TEST(UiLayout, AnchorsPinOrStretchAtEveryScreenShape) {
  // 9:16 fits the reference exactly; 9:19.5 leaves the canvas taller.
  struct Case {
    Screen screen;
    float canvasHeight;
  };
  // A width of 540 pixels over 1080 canvas units gives scale 0.5 in both cases, so the heights are
  // 960 / 0.5 = 1920 and 1170 / 0.5 = 2340.
  const Case cases[] = {{{540, 960, Vec4(0.0f)}, 1920.0f}, {{540, 1170, Vec4(0.0f)}, 2340.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen.height);
    Scene scene;
    Object& root = scene.createObject("canvas");
    root.addComponent<Canvas>();
    // A bar stretched along the top, 200 high; a button pinned at the bottom centre.
    addElement(scene, root, "bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 200});
    // Centred on x = 540, the 400 units span 340..740; with pivot y at 0 the position is the
    // bottom edge, so y spans 100..250.
    addElement(scene, root, "start", {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 100}, {400, 150});

    UiLayout layout;
    layout.build(scene, c.screen);
    EXPECT_NEAR(root.getComponent<Canvas>()->scaleFactor(c.screen), 0.5f, 1e-6f);
    const UiElement* bar = layout.find(*scene.find("bar"));
    const UiElement* start = layout.find(*scene.find("start"));
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(start, nullptr);
    expectRect(bar->rect, {0, c.canvasHeight - 200}, {1080, c.canvasHeight});
    expectRect(start->rect, {340, 100}, {740, 250});
    expectRect(UiLayout::screenRect(*start), {170, 50}, {370, 125});
  }
}

TEST(UiLayout, ScaleActsAroundThePivotAndPassesToChildren) {
  Scene scene;
  Object& root = scene.createObject("canvas");
  root.addComponent<Canvas>();
  RectTransform& panel = addElement(scene, root, "panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                                    {0, 0}, {400, 400});
  addElement(scene, panel.object(), "child", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  // Half of 400 around the centre (540, 960) leaves 440..640 by 860..1060. The child stretches
  // over the panel with no extra size, so it must get the same rect.
  panel.object().transform().setLocalScale({0.5f, 0.5f, 1});
  UiLayout layout;
  layout.build(scene, Screen{1080, 1920, Vec4(0.0f)});
  expectRect(layout.find(panel.object())->rect, {440, 860}, {640, 1060});
  expectRect(layout.find(*scene.find("child"))->rect, {440, 860}, {640, 1060});
  panel.object().setActive(false);
  layout.build(scene, Screen{1080, 1920, Vec4(0.0f)});
  EXPECT_EQ(layout.find(panel.object()), nullptr) << "hidden panels are not laid out";
}

TEST(UiLayout, SafeAreaKeepsItsChildrenInsideTheMargins) {
  Scene scene;
  Object& root = scene.createObject("canvas");
  root.addComponent<Canvas>();
  RectTransform& safe =
      addElement(scene, root, "safe", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  safe.object().addComponent<SafeArea>();
  addElement(scene, safe.object(), "hud", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 100});
  UiLayout layout;
  // A notch of 60 pixels at the top of a screen at half the reference.
  layout.build(scene, Screen{540, 960, Vec4(0, 20, 0, 60)});
  // At scale 0.5 the 60 pixels are 120 units: the safe top is 1920 - 120 = 1800, and the 100 high
  // hud hangs down to 1700.
  expectRect(layout.find(*scene.find("hud"))->rect, {0, 1700}, {1080, 1800});
}

TEST(UiImage, FillFractionIsLimitedToZeroToOne) {
  UiImage image;
  struct Case {
    float set;
    float drawn;
  };
  // NaN compares false with both limits, so it needs its own case: it must end as 0.
  for (const Case c : {Case{1.5f, 1.0f}, Case{-0.2f, 0.0f}, Case{0.5f, 0.5f},
                       Case{std::numeric_limits<float>::quiet_NaN(), 0.0f}}) {
    image.setFillAmount(c.set);
    EXPECT_EQ(image.fill(), c.drawn) << c.set;
  }
}

}  // namespace
