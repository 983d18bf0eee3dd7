/*
 * Computes an element's rectangle from its parent's: the anchors and pivot give a point, and the
 * size is then spread around it.
 */
#include "platform/ui/RectTransform.h"

namespace platform {

void RectTransform::describe(TypeBuilder<RectTransform>& type) {
  type.field("anchorMin", &RectTransform::anchorMin);
  type.field("anchorMax", &RectTransform::anchorMax);
  type.field("pivot", &RectTransform::pivot);
  type.field("anchoredPosition", &RectTransform::anchoredPosition);
  type.field("sizeDelta", &RectTransform::sizeDelta);
}

Vec2 RectTransform::pivotIn(const UiRect& parent) const noexcept {
  const Vec2 size = parent.size();
  const Vec2 lo = parent.min + size * anchorMin;
  const Vec2 hi = parent.min + size * anchorMax;
  // The pivot also picks the point between the anchors; when they are equal, this is simply the
  // anchor point plus the offset.
  return lo + (hi - lo) * pivot + anchoredPosition;
}

UiRect RectTransform::rectIn(const UiRect& parent) const noexcept {
  const Vec2 size = parent.size();
  const Vec2 spanned = size * (anchorMax - anchorMin);
  // On a parent 1000 wide, anchors 0 and 1 with sizeDelta -100 give 900; with pivot 0.5 and no
  // offset that runs from 50 to 950.
  const Vec2 own = spanned + sizeDelta;
  const Vec2 p = pivotIn(parent);
  UiRect rect;
  rect.min = p - own * pivot;
  rect.max = rect.min + own;
  return rect;
}

}  // namespace platform
