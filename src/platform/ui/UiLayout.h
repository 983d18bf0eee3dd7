#pragma once

#include <span>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/input/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace platform {

class Button;

/// Where one element of a user interface ends up.
struct UiElement {
  Object* object = nullptr;
  /// The element's rectangle in canvas units, with every scale of it and its
  /// parents applied.
  UiRect rect;
  /// Screen pixels per canvas unit of its canvas.
  float pixelsPerUnit = 1.0f;
  /// The scale of it and its parents together, which its text is drawn at.
  Vec2 scale{1.0f};
};

/// Lays out every live canvas of a scene (the UiSystem's list, in the order the
/// canvases were made): each element with a RectTransform, parents before
/// children, which is also the drawing order (children and later canvases on top).
/// The element list is reused from one layout to the next.
class UiLayout {
 public:
  void build(const Scene& scene, const Screen& screen);

  [[nodiscard]] std::span<const UiElement> elements() const noexcept { return elements_; }
  [[nodiscard]] const UiElement* find(const Object& object) const noexcept;
  /// The element's rectangle in screen pixels, origin bottom left.
  [[nodiscard]] static UiRect screenRect(const UiElement& element) noexcept;

  /// The button that a press at this screen point lands on: the topmost element
  /// under it that takes the pointer (a button, or an image that blocks) decides,
  /// and the press belongs to the nearest button at or above that element.
  [[nodiscard]] Button* buttonAt(Vec2 screenPoint) const noexcept;

 private:
  struct Affine {
    Vec2 offset{0.0f};
    Vec2 scale{1.0f};
    [[nodiscard]] Vec2 apply(Vec2 p) const noexcept { return offset + scale * p; }
  };
  void layOut(Object& object, const UiRect& parentRect, const Affine& parentTransform,
              float pixelsPerUnit, const Screen& screen);

  std::vector<UiElement> elements_;
};

}  // namespace platform
