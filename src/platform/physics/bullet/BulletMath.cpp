/*
 * Compares positions and poses with a tolerance, so that float noise alone does not count as
 * movement.
 */
#include "platform/physics/bullet/BulletMath.h"

#include <cmath>

namespace platform::physics_detail {

namespace {
constexpr float kPositionTolerance = 1e-5f;
constexpr float kRotationTolerance = 1e-6f;  // on 1 - |cos(half angle)|
}  // namespace

bool nearlyEqual(const Vec3& a, const Vec3& b, float tolerance) noexcept {
  return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance &&
         std::fabs(a.z - b.z) <= tolerance;
}

bool Pose::near(const Pose& other) const noexcept {
  if (!nearlyEqual(position, other.position, kPositionTolerance)) {
    return false;
  }
  // A quaternion and its negation are the same rotation, so the sign is dropped: a dot of -1
  // becomes 1, and 1 - 1 = 0 counts as near.
  const float cosine = std::fabs(glm::dot(rotation, other.rotation));
  return 1.0f - cosine <= kRotationTolerance;
}

}  // namespace platform::physics_detail
