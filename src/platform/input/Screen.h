#pragma once

#include "platform/core/Math.h"

namespace platform {

/// The drawable the game is shown in, in pixels, and the safe margins that
/// notches and rounded corners leave free. The host keeps it up to date.
struct Screen {
  int width = 540;
  int height = 960;
  /// Insets from the left, bottom, right and top edges, in pixels.
  Vec4 safeInsets{0.0f};

  [[nodiscard]] Vec2 size() const noexcept {
    return {static_cast<float>(width), static_cast<float>(height)};
  }
};

/// A screen point (pixels from the bottom left, z kept as it is, such as the
/// camera's near clip distance) in viewport coordinates: (0, 0) at the bottom
/// left to (1, 1) at the top right of the view. A zero-sized screen gives 0.
[[nodiscard]] Vec3 screenToViewport(const Vec3& screenPoint, const Screen& screen) noexcept;
/// The inverse: viewport coordinates to a screen point in pixels.
[[nodiscard]] Vec3 viewportToScreen(const Vec3& viewportPoint, const Screen& screen) noexcept;

}  // namespace platform
