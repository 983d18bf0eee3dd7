#pragma once

// The sides of a trail's ribbon: for each point, the half-width across the
// trail, facing the camera. The frame builder's busiest arithmetic (every
// bullet's trail, every frame), done four points at a time where the CPU
// has SSE2, with the same operations in the same order as one at a time, so
// that every build lays the same ribbon to the last bit.

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/core/Math.h"
#include "platform/render/TrailRenderer.h"

namespace platform {

/// A trail's points, from the oldest to the head, one coordinate to a list.
struct RibbonPoints {
  static constexpr std::size_t kCapacity = TrailRenderer::kMaxPoints + 1;
  /// Room for a copy of the first point before the points, of the last after
  /// them, and for the last block of four to run past the end.
  static constexpr std::size_t kPadded = kCapacity + 2 + 4;

  /// Point i at i + 1; [0] holds the first point again, [count + 1] onwards
  /// (as far as the last block of four reads) the last.
  alignas(16) std::array<float, kPadded> x{};
  alignas(16) std::array<float, kPadded> y{};
  alignas(16) std::array<float, kPadded> z{};
  /// Point i's age over the trail's lifetime at i; 0 from count to the end of its block of four.
  alignas(16) std::array<float, kPadded> age{};
  std::size_t count = 0;

  [[nodiscard]] Vec3 position(std::size_t i) const noexcept {
    return {x[i + 1], y[i + 1], z[i + 1]};
  }
  /// Appends a point; at most kCapacity.
  void push(const Vec3& position, float pointAge) noexcept;
  /// Copies the ends into the padding, ready for ribbonSides.
  void seal() noexcept;
};

struct RibbonSides {
  alignas(16) std::array<float, RibbonPoints::kPadded> x{};
  alignas(16) std::array<float, RibbonPoints::kPadded> y{};
  alignas(16) std::array<float, RibbonPoints::kPadded> z{};
  /// The age clamped to 0 to 1: how far the point has faded.
  alignas(16) std::array<float, RibbonPoints::kPadded> fade{};
  /// Bit i: point i has a side. Where the trail runs straight at the camera
  /// it has none, and the builder borrows a neighbour's.
  std::uint64_t valid = 0;
};

/// Each point's side: the cross of the trail's direction there (from the
/// point before to the point after) and the way to the camera, scaled to
/// half the width at the point's age, from startWidth (age 0) to endWidth (1).
void ribbonSides(const RibbonPoints& points, const Vec3& camera, float startWidth, float endWidth,
                 RibbonSides& out) noexcept;
/// The same a point at a time: what a build without SSE2 runs.
void ribbonSidesOneByOne(const RibbonPoints& points, const Vec3& camera, float startWidth,
                         float endWidth, RibbonSides& out) noexcept;

}  // namespace platform
