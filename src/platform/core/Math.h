#pragma once

// The math types of the world. The world is left-handed as the game sees it:
// x right, y up, z forward. Euler angles are degrees, applied z, then x, then y:
// (45, 0, 0) pitches forward 45 degrees down, (0, 90, 0) turns forward to +x.

#define GLM_FORCE_XYZW_ONLY
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace platform {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

inline constexpr Vec3 kRight{1.0f, 0.0f, 0.0f};
inline constexpr Vec3 kUp{0.0f, 1.0f, 0.0f};
inline constexpr Vec3 kForward{0.0f, 0.0f, 1.0f};

/// Rotation from Euler degrees (x pitch, y yaw, z roll), applied z, then x, then y.
[[nodiscard]] Quat eulerToQuat(const Vec3& degrees) noexcept;
/// Euler degrees of a rotation, each in [0, 360), with the same order as eulerToQuat.
[[nodiscard]] Vec3 quatToEuler(const Quat& rotation) noexcept;
/// Wraps an angle in degrees into [0, 360).
[[nodiscard]] float wrapDegrees(float degrees) noexcept;
[[nodiscard]] inline Quat identityQuat() noexcept {
  return Quat(1.0f, 0.0f, 0.0f, 0.0f);
}
[[nodiscard]] bool isFinite(const Vec3& v) noexcept;
[[nodiscard]] bool isFinite(const Quat& q) noexcept;

}  // namespace platform
