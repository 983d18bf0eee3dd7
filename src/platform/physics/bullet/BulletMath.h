#pragma once

// Conversions between the game's math types and Bullet's. Both use the same
// quaternion convention, so rotations pass through unchanged.

#include <LinearMath/btTransform.h>

#include "platform/core/Math.h"

namespace platform::physics_detail {

[[nodiscard]] inline btVector3 toBullet(const Vec3& v) noexcept {
  return {v.x, v.y, v.z};
}
[[nodiscard]] inline Vec3 toVec3(const btVector3& v) noexcept {
  return {v.x(), v.y(), v.z()};
}
[[nodiscard]] inline btQuaternion toBullet(const Quat& q) noexcept {
  return {q.x, q.y, q.z, q.w};
}
[[nodiscard]] inline Quat toQuat(const btQuaternion& q) noexcept {
  return {q.w(), q.x(), q.y(), q.z()};
}

/// A position and rotation, the pose Bullet keeps for an object or a child shape.
struct Pose {
  Vec3 position{0.0f};
  Quat rotation = identityQuat();

  [[nodiscard]] btTransform toBullet() const noexcept {
    return btTransform(physics_detail::toBullet(rotation), physics_detail::toBullet(position));
  }
  [[nodiscard]] static Pose from(const btTransform& t) noexcept {
    return {toVec3(t.getOrigin()), toQuat(t.getRotation())};
  }
  /// Equal within what float noise from a world-to-local round trip leaves.
  [[nodiscard]] bool near(const Pose& other) const noexcept;
};

[[nodiscard]] bool nearlyEqual(const Vec3& a, const Vec3& b, float tolerance) noexcept;

}  // namespace platform::physics_detail
