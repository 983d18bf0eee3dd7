/*
 * Drives pointer input through UiSystem and counts the clicks that reach a bound operation. The
 * fixture puts one button in the middle of a canvas and binds it to a Counter, so a test sends
 * taps or presses by name and then reads the count. Later tests add covers and further canvases to
 * check which element takes a tap, and that the system's lists follow objects being switched on
 * and off. The screen is 1080 by 1920, where the expected rects in pixels and canvas units agree.
 */
#include <gtest/gtest.h>

#include "platform/core/Core.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiSystem.h"

using namespace platform;

namespace {

class Counter : public Behaviour {
  SR_COMPONENT(Counter, Behaviour)

 public:
  int clicks = 0;
  void StartGame() { ++clicks; }
  static void describe(TypeBuilder<Counter>& type) {
    // The fixture's Action refers to the operation by this text, so the two names must match.
    type.operation("StartGame", &Counter::StartGame);
  }
};

struct UiFixture : testing::Test {
  Scene scene;
  Screen screen{1080, 1920, Vec4(0.0f)};
  Pointer pointer;
  Counter* counter = nullptr;
  Button* button = nullptr;

  void SetUp() override {
    Object& canvas = scene.createObject("canvas");
    canvas.addComponent<Canvas>();
    Object& object = scene.createObject("StartButton", &canvas);
    auto& rt = object.addComponent<RectTransform>();
    rt.sizeDelta = {400, 200};  // centred: 340..740 x 860..1060
    object.addComponent<UiImage>();
    button = &object.addComponent<Button>();
    counter = &scene.createObject("flow").addComponent<Counter>();
    button->onClick = Action{*counter, "StartGame"};
  }

  // Plays a tap over two latched frames, since the button has to see the press and the release in
  // separate processPointer calls. The move comes before the release so that the finger lifts at
  // the new place.
  void tap(Vec2 down, Vec2 up) {
    pointer.press(Pointer::Source::Finger, 1, down);
    pointer.latchFrame();
    UiSystem::of(scene).processPointer(pointer, screen);
    pointer.move(Pointer::Source::Finger, 1, up);
    pointer.release(Pointer::Source::Finger, 1, up);
    pointer.latchFrame();
    UiSystem::of(scene).processPointer(pointer, screen);
  }
};

TEST_F(UiFixture, ATapOnAButtonCallsItsBoundOperation) {
  pointer.press(Pointer::Source::Finger, 1, {540, 960});
  pointer.latchFrame();
  UiSystem::of(scene).processPointer(pointer, screen);
  EXPECT_TRUE(button->pressed()) << "pressed look while the finger is down";
  EXPECT_TRUE(pointer.held()) << "the pointer still reports the press";
  // Finger 1 is still down from the press above, and tap presses it again before lifting it; the
  // whole sequence must count as one click.
  tap({540, 960}, {540, 960});
  EXPECT_EQ(counter->clicks, 1);
  EXPECT_FALSE(button->pressed());
}

TEST_F(UiFixture, PressesThatMissOrLeaveTheButtonDoNotClick) {
  tap({100, 100}, {540, 960});  // landed outside
  tap({540, 960}, {100, 100});  // slid off before lifting
  EXPECT_EQ(counter->clicks, 0);
}

TEST_F(UiFixture, AButtonThatDoesNotAcceptClicksIgnoresAPress) {
  button->interactable = false;
  tap({540, 960}, {540, 960});
  // The result tells only that a live button of that name was found, not that it clicked.
  EXPECT_TRUE(UiSystem::of(scene).pressByName("StartButton")) << "found, but ignored";
  EXPECT_EQ(counter->clicks, 0);
  EXPECT_FALSE(button->pressed());
}

TEST_F(UiFixture, APanelOnTopBlocksTheButtonUnderIt) {
  // Created after the button under the same parent, the cover lies above it. It has no Button, yet
  // its image takes the press until blocksPointer is turned off.
  Object& cover = scene.createObject("cover", scene.find("canvas"));
  auto& rt = cover.addComponent<RectTransform>();
  rt.anchorMin = {0, 0};
  rt.anchorMax = {1, 1};
  rt.sizeDelta = {0, 0};
  cover.addComponent<UiImage>();
  tap({540, 960}, {540, 960});
  EXPECT_EQ(counter->clicks, 0);
  cover.getComponent<UiImage>()->blocksPointer = false;
  tap({540, 960}, {540, 960});
  EXPECT_EQ(counter->clicks, 1);
}

TEST_F(UiFixture, PressByNameClicksOnlyLiveButtons) {
  EXPECT_TRUE(UiSystem::of(scene).pressByName("StartButton"));
  EXPECT_EQ(counter->clicks, 1);
  EXPECT_FALSE(UiSystem::of(scene).pressByName("Missing"));
  // Unlike a button that is merely not interactable, an inactive one is not found at all.
  scene.find("StartButton")->setActive(false);
  EXPECT_FALSE(UiSystem::of(scene).pressByName("StartButton"));
  EXPECT_EQ(counter->clicks, 1);
}

TEST_F(UiFixture, KeepsTheLiveCanvasesAndButtonsAsTheyComeAndGo) {
  const UiSystem& ui = UiSystem::of(scene);
  Object& canvas = *scene.find("canvas");
  ASSERT_EQ(ui.canvases().size(), 1u);
  ASSERT_EQ(ui.buttons().size(), 1u);

  // A later canvas covering the screen: it is drawn on top, so it takes the tap.
  Object& overlay = scene.createObject("overlay");
  overlay.addComponent<Canvas>();
  Object& cover = scene.createObject("cover", &overlay);
  auto& rt = cover.addComponent<RectTransform>();
  rt.anchorMin = {0, 0};
  rt.anchorMax = {1, 1};
  cover.addComponent<UiImage>();
  // The lists are read straight after each change, with no processPointer call between, so they
  // must already be up to date. Later entries are drawn on top.
  ASSERT_EQ(ui.canvases().size(), 2u);
  EXPECT_EQ(&ui.canvases()[1]->object(), &overlay);
  tap({540, 960}, {540, 960});
  EXPECT_EQ(counter->clicks, 0) << "the overlay is on top";

  overlay.setActive(false);
  EXPECT_EQ(ui.canvases().size(), 1u);
  tap({540, 960}, {540, 960});
  EXPECT_EQ(counter->clicks, 1);

  // Switched off and on again, the first canvas keeps its place under the overlay.
  overlay.setActive(true);
  canvas.setActive(false);
  EXPECT_TRUE(ui.buttons().empty()) << "its button went with it";
  // The canvas must return to index 0 rather than join the end of the list; at the end it would
  // lie above the overlay and the tap below would raise the count to 2.
  canvas.setActive(true);
  ASSERT_EQ(ui.canvases().size(), 2u);
  EXPECT_EQ(&ui.canvases()[0]->object(), &canvas);
  EXPECT_EQ(ui.buttons().size(), 1u);
  tap({540, 960}, {540, 960});
  EXPECT_EQ(counter->clicks, 1) << "still under the overlay";
}

TEST_F(UiFixture, ACanvasInsideAnotherIsLaidOutAsPartOfIt) {
  Object& inner = scene.createObject("inner", scene.find("canvas"));
  inner.addComponent<Canvas>();
  auto& rt = inner.addComponent<RectTransform>();
  rt.sizeDelta = {100, 100};
  UiLayout layout;
  layout.build(scene, screen);
  std::size_t roots = 0;
  // Counting over all elements, rather than looking up one, also catches the inner canvas being
  // laid out a second time as a root of its own, which would make the count 2.
  for (const UiElement& element : layout.elements()) {
    roots += element.object->getComponent<Canvas>() != nullptr &&
                     element.rect.size() == Vec2(1080.0f, 1920.0f)
                 ? 1u
                 : 0u;
  }
  EXPECT_EQ(roots, 1u) << "only the outer canvas spans the screen";
  ASSERT_NE(layout.find(inner), nullptr);
  EXPECT_EQ(layout.find(inner)->rect.size(), Vec2(100.0f, 100.0f));
}

}  // namespace
