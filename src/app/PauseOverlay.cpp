/*
 * Builds the pause screen from ordinary scene objects and ties its button back to the component.
 * The canvas root holds the shade, the shade holds the safe area, and that holds title and button.
 * A press changes nothing but the flag behind resumed, so whoever called show has to poll it.
 */
#include "app/PauseOverlay.h"

#include "platform/core/Core.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

namespace app {

using namespace platform;

namespace {

// With both anchors at one point, size is the element's own size; with anchors from 0 to 1 and
// size zero it fills its parent.
Object& element(Scene& scene, const char* name, Object& parent, Vec2 anchorMin, Vec2 anchorMax,
                Vec2 size) {
  Object& o = scene.createObject(name, &parent);
  auto& rt = o.addComponent<RectTransform>();
  rt.anchorMin = anchorMin;
  rt.anchorMax = anchorMax;
  rt.sizeDelta = size;
  return o;
}

UiText& text(Object& o, const char* words, float size) {
  UiText& t = o.addComponent<UiText>();
  t.text = words;
  t.fontSize = size;
  t.outline = 0.1f;
  return t;
}

}  // namespace

void PauseOverlay::describe(TypeBuilder<PauseOverlay>& type) {
  // The string must match the one in show's Action, which names the click's method by it.
  type.operation("resume", &PauseOverlay::resume);
}

PauseOverlay& PauseOverlay::show(Scene& scene) {
  Scene::Batch batch(scene);
  Object& root = scene.createObject("PauseOverlay");
  root.addComponent<Canvas>();
  PauseOverlay& overlay = root.addComponent<PauseOverlay>();

  Object& shade = element(scene, "Shade", root, Vec2(0.0f), Vec2(1.0f), Vec2(0.0f));
  shade.addComponent<UiImage>().color = {0.02f, 0.03f, 0.08f, 0.65f};  // and it takes every press
  Object& safe = element(scene, "Safe area", shade, Vec2(0.0f), Vec2(1.0f), Vec2(0.0f));
  safe.addComponent<SafeArea>();
  text(element(scene, "Paused", safe, {0.5f, 0.6f}, {0.5f, 0.6f}, {900.0f, 200.0f}), "PAUSED",
       150.0f);

  // 640 x 220 reference pixels: over 48 dp either way on any phone of 360 dp and wider.
  Object& button =
      element(scene, kButtonName, safe, {0.5f, 0.45f}, {0.5f, 0.45f}, {640.0f, 220.0f});
  button.addComponent<UiImage>().color = {0.18f, 0.8f, 0.44f, 1.0f};
  button.addComponent<Button>().onClick = Action{overlay, "resume"};
  text(element(scene, "Label", button, Vec2(0.0f), Vec2(1.0f), Vec2(0.0f)), "CONTINUE", 96.0f);
  return overlay;
}

}  // namespace app
