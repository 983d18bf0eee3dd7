/*
 * Converts between screen pixels and canvas units with one scale factor, and lists the canvas with
 * the UiSystem while it is enabled.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>

#include "platform/ui/UiSystem.h"

namespace platform {

void Canvas::describe(TypeBuilder<Canvas>& type) {
  type.field("referenceResolution", &Canvas::referenceResolution);
}

float Canvas::scaleFactor(const Screen& screen) const noexcept {
  // A factor of 1 for an empty screen or reference keeps the divisions below and in the callers
  // away from zero.
  if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || screen.width <= 0 ||
      screen.height <= 0) {
    return 1.0f;
  }
  // The smaller ratio wins so the whole reference fits: 1080 x 1920 on a 1080 x 2400 screen gives
  // min(1, 1.25) = 1, and rect() then spans 1080 x 2400 units.
  return std::min(static_cast<float>(screen.width) / referenceResolution.x,
                  static_cast<float>(screen.height) / referenceResolution.y);
}

UiRect Canvas::rect(const Screen& screen) const noexcept {
  return {{0.0f, 0.0f}, screen.size() / scaleFactor(screen)};
}

void Canvas::onCreate() {
  // Taken at creation, not on enabling, so hiding and showing a canvas keeps its drawing order.
  sequence_ = UiSystem::of(scene()).nextCanvasSequence();
}

void Canvas::onEnable() {
  UiSystem::of(scene()).add(*this);
}

void Canvas::onDisable() {
  UiSystem::of(scene()).remove(*this);
}

Vec2 Canvas::screenToCanvas(Vec2 screenPoint, const Screen& screen) const noexcept {
  return screenPoint / scaleFactor(screen);
}

}  // namespace platform
