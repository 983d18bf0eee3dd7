#pragma once

#include <cstdint>

#include "platform/core/Math.h"

namespace platform {

/// A colour as four bytes for vertex data: red in the lowest byte, alpha in
/// the highest; channels outside 0 to 1 are clamped.
[[nodiscard]] inline std::uint32_t packColor(const Vec4& color) noexcept {
  const Vec4 c = glm::clamp(color, Vec4(0.0f), Vec4(1.0f)) * 255.0f + 0.5f;
  return static_cast<std::uint32_t>(c.x) | (static_cast<std::uint32_t>(c.y) << 8) |
         (static_cast<std::uint32_t>(c.z) << 16) | (static_cast<std::uint32_t>(c.w) << 24);
}

/// The same four bytes split in two, for a run of vertices that differ in
/// alpha only: the colour's red, green and blue, then an alpha to add to them.
[[nodiscard]] inline std::uint32_t packColorWithoutAlpha(const Vec4& color) noexcept {
  return packColor(Vec4(Vec3(color), 0.0f));
}
[[nodiscard]] inline std::uint32_t packAlpha(float alpha) noexcept {
  return static_cast<std::uint32_t>(glm::clamp(alpha, 0.0f, 1.0f) * 255.0f + 0.5f) << 24;
}

}  // namespace platform
