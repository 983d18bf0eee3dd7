#pragma once

#include "platform/core/FieldDescription.h"
#include "platform/core/Math.h"

namespace platform {

/// A rectangle in canvas units (reference pixels), min at the bottom left.
struct UiRect {
  Vec2 min{0.0f};
  Vec2 max{0.0f};

  [[nodiscard]] Vec2 size() const noexcept { return max - min; }
  [[nodiscard]] Vec2 center() const noexcept { return (min + max) * 0.5f; }
  [[nodiscard]] bool contains(Vec2 p) const noexcept {
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
  }
};

/// The placement of a user-interface element inside its parent's rectangle.
///
/// The anchors are fractions of the parent's rectangle (0 to 1, bottom left to
/// top right); equal anchors pin a point, different ones stretch. The pivot is
/// the element's own point, as a fraction of its size, that sits at the
/// anchored position (an offset from the anchors' point, in canvas units).
/// `sizeDelta` is the size beyond what the anchors span. The object's local
/// scale scales the element around its pivot.
class RectTransform final : public Component {
  SR_COMPONENT(RectTransform, Component)

 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0.0f};
  Vec2 sizeDelta{100.0f, 100.0f};

  static void describe(TypeBuilder<RectTransform>& type);

  /// The element's rectangle inside `parent`, before scaling.
  [[nodiscard]] UiRect rectIn(const UiRect& parent) const noexcept;
  /// The point of the element that scaling keeps in place, inside `parent`.
  [[nodiscard]] Vec2 pivotIn(const UiRect& parent) const noexcept;

  // For tweens: the anchored position through a getter and a setter.
  [[nodiscard]] Vec2 getAnchoredPosition() const noexcept { return anchoredPosition; }
  void setAnchoredPosition(Vec2 position) noexcept { anchoredPosition = position; }
};

}  // namespace platform
