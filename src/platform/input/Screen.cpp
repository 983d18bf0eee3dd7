/*
 * Scales points between pixels and the 0 to 1 viewport range, one axis at a time.
 */
#include "platform/input/Screen.h"

namespace platform {

Vec3 screenToViewport(const Vec3& screenPoint, const Screen& screen) noexcept {
  const float w = static_cast<float>(screen.width);
  const float h = static_cast<float>(screen.height);
  // Each axis guards its own division, so a zero width still leaves y converted.
  return {w > 0.0f ? screenPoint.x / w : 0.0f, h > 0.0f ? screenPoint.y / h : 0.0f, screenPoint.z};
}

Vec3 viewportToScreen(const Vec3& viewportPoint, const Screen& screen) noexcept {
  return {viewportPoint.x * static_cast<float>(screen.width),
          viewportPoint.y * static_cast<float>(screen.height), viewportPoint.z};
}

}  // namespace platform
