#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/core/Behaviour.h"
#include "platform/core/FieldDescription.h"
#include "platform/render/Material.h"

namespace platform {

/// A ribbon behind a moving object: the places it passed in the last `time`
/// seconds, widest at the object and fading out toward the tail, in the
/// colour of its material. Points are kept in a fixed ring, so a trail never
/// allocates after it is made.
class TrailRenderer final : public Behaviour {
  SR_COMPONENT(TrailRenderer, Behaviour)

 public:
  static constexpr std::size_t kMaxPoints = 48;

  struct Point {
    Vec3 position{0.0f};
    double time = 0.0;  ///< game time it was passed
  };

  static void describe(TypeBuilder<TrailRenderer>& type);

  std::shared_ptr<Material> material;
  /// Seconds a point stays on the trail.
  float time = 0.25f;
  /// Width at the object and at the tail, in world units.
  float startWidth = 0.15f;
  float endWidth = 0.0f;
  /// The object must move this far before a new point is added.
  float minVertexDistance = 0.1f;
  /// Whether new points are added; a trail that stops emitting fades away.
  bool emitting = true;

  /// Drops every point: the next frame starts a fresh trail at the object.
  void clear() noexcept;

  [[nodiscard]] std::size_t pointCount() const noexcept { return count_; }
  /// Points from the oldest (index 0) to the newest.
  [[nodiscard]] const Point& point(std::size_t index) const noexcept {
    return points_[(first_ + index) % kMaxPoints];
  }
  [[nodiscard]] Vec4 color() const noexcept {
    return material != nullptr ? material->color : Vec4(1.0f);
  }

 protected:
  void onEnable() override;
  void onDisable() override;
  void onLateFrame() override;

 private:
  friend class RenderWorld;

  void push(const Vec3& position, double now) noexcept;

  std::array<Point, kMaxPoints> points_{};
  std::size_t first_ = 0;
  std::size_t count_ = 0;
  std::uint32_t renderSlot_ = 0;
};

}  // namespace platform
