/*
 * Flattens the scene's canvases into a list of elements with rectangles in canvas units, then
 * answers lookups and pointer hits from that list. build() starts at each outermost canvas and
 * layOut() goes down the tree, adding a parent before its children. buttonAt() relies on that
 * order, reading the list backwards to meet the topmost element first. Elements keep plain object
 * pointers, so build again after objects are removed or moved.
 */
#include "platform/ui/UiLayout.h"

#include <algorithm>

#include "platform/ui/Button.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiSystem.h"

namespace platform {

namespace {

// A canvas inside another is laid out as a plain element of the outer one.
bool insideAnotherCanvas(const Object& object) noexcept {
  for (const Object* above = object.parent(); above != nullptr; above = above->parent()) {
    // Only a live canvas counts, so a canvas below a disabled one is laid out as a root of its
    // own.
    if (const auto* canvas = above->getComponent<Canvas>(); canvas != nullptr && canvas->isLive()) {
      return true;
    }
  }
  return false;
}

}  // namespace

void UiLayout::build(const Scene& scene, const Screen& screen) {
  elements_.clear();
  const UiSystem* ui = UiSystem::find(scene);
  if (ui == nullptr) {
    return;
  }
  for (const Canvas* canvas : ui->canvases()) {
    Object& object = canvas->object();
    if (insideAnotherCanvas(object)) {
      continue;
    }
    const float pixelsPerUnit = canvas->scaleFactor(screen);
    const UiRect rect = canvas->rect(screen);
    // The canvas object itself always fills the screen; a RectTransform on it is not consulted.
    elements_.push_back({&object, rect, pixelsPerUnit, Vec2(1.0f)});
    for (Object* child : object.children()) {
      layOut(*child, rect, Affine{}, pixelsPerUnit, screen);
    }
  }
}

void UiLayout::layOut(Object& object, const UiRect& parentRect, const Affine& parentTransform,
                      float pixelsPerUnit, const Screen& screen) {
  if (!object.activeInHierarchy()) {
    return;
  }
  UiRect rect = parentRect;
  Affine transform = parentTransform;
  if (const auto* rt = object.getComponent<RectTransform>()) {
    rect = rt->rectIn(parentRect);
    const Vec2 pivot = rt->pivotIn(parentRect);
    const Vec3 s = object.transform().localScale();
    // Scales around the pivot: with pivot 100 and scale 2 the offset is -100, so 100 stays at 100
    // while 150 moves to 200.
    const Affine own{pivot - pivot * Vec2(s.x, s.y), Vec2(s.x, s.y)};
    transform = {parentTransform.apply(own.offset), parentTransform.scale * own.scale};
  }
  if (object.getComponent<SafeArea>() != nullptr) {
    // The insets are in pixels: 90 pixels at 1.5 pixels per unit take off 60 units. x and y trim
    // the left and bottom, z and w the right and top.
    const Vec4 insets = screen.safeInsets / pixelsPerUnit;
    rect.min += Vec2(insets.x, insets.y);
    rect.max -= Vec2(insets.z, insets.w);
  }
  // An object without a RectTransform is not listed, but its children are still laid out in the
  // rectangle it passes on.
  if (object.getComponent<RectTransform>() != nullptr) {
    const Vec2 a = transform.apply(rect.min);
    const Vec2 b = transform.apply(rect.max);
    // A negative scale swaps the corners, and contains() needs min below max, so they are sorted
    // again.
    elements_.push_back(
        {&object, {glm::min(a, b), glm::max(a, b)}, pixelsPerUnit, transform.scale});
  }
  for (Object* child : object.children()) {
    // Children get the unscaled rectangle together with the transform; passing the scaled one
    // would apply the scale twice.
    layOut(*child, rect, transform, pixelsPerUnit, screen);
  }
}

// Null when the last build did not list the object, for example because it was inactive.
const UiElement* UiLayout::find(const Object& object) const noexcept {
  for (const UiElement& element : elements_) {
    if (element.object == &object) {
      return &element;
    }
  }
  return nullptr;
}

UiRect UiLayout::screenRect(const UiElement& element) noexcept {
  return {element.rect.min * element.pixelsPerUnit, element.rect.max * element.pixelsPerUnit};
}

Button* UiLayout::buttonAt(Vec2 screenPoint) const noexcept {
  for (auto it = elements_.rbegin(); it != elements_.rend(); ++it) {
    if (!it->rect.contains(screenPoint / it->pixelsPerUnit)) {
      continue;
    }
    const Object& object = *it->object;
    const auto* image = object.getComponent<UiImage>();
    // A button takes the pointer even when it is not live, and so does a blocking image without
    // one, such as an icon on a button.
    const bool takesPointer = object.getComponent<Button>() != nullptr ||
                              (image != nullptr && image->isLive() && image->blocksPointer);
    if (takesPointer) {
      Button* button = object.getComponentInParent<Button>();
      // The search ends at the first element that takes the pointer, so a panel hides the buttons
      // under it. `interactable` is left for click() to test.
      return button != nullptr && button->isLive() ? button : nullptr;
    }
  }
  return nullptr;
}

}  // namespace platform
