#pragma once

#include <cstdint>

#include "platform/core/Math.h"

namespace platform {

class Object;

/// Placement of a scene object: local position, rotation and scale relative to
/// its parent, and the world placement derived from them. The world matrix is
/// cached and recomputed only after this transform or an ancestor changed.
class Transform {
 public:
  explicit Transform(Object& owner) noexcept : owner_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  [[nodiscard]] Object& object() const noexcept { return *owner_; }

  [[nodiscard]] const Vec3& localPosition() const noexcept { return localPosition_; }
  [[nodiscard]] const Quat& localRotation() const noexcept { return localRotation_; }
  [[nodiscard]] const Vec3& localScale() const noexcept { return localScale_; }
  [[nodiscard]] Vec3 localEulerAngles() const noexcept { return quatToEuler(localRotation_); }
  void setLocalPosition(const Vec3& position) noexcept;
  void setLocalRotation(const Quat& rotation) noexcept;
  void setLocalScale(const Vec3& scale) noexcept;
  void setLocalEulerAngles(const Vec3& degrees) noexcept { setLocalRotation(eulerToQuat(degrees)); }
  /// Position, rotation and scale in one go, marking the subtree changed once.
  void setLocal(const Vec3& position, const Quat& rotation, const Vec3& scale) noexcept;

  [[nodiscard]] Vec3 position() const noexcept { return Vec3(worldMatrix()[3]); }
  [[nodiscard]] Quat rotation() const noexcept;
  [[nodiscard]] Vec3 eulerAngles() const noexcept { return quatToEuler(rotation()); }
  /// World scale along the object's own axes; exact unless a parent is skewed.
  [[nodiscard]] Vec3 lossyScale() const noexcept;
  void setPosition(const Vec3& position) noexcept;
  void setRotation(const Quat& rotation) noexcept;
  void setEulerAngles(const Vec3& degrees) noexcept { setRotation(eulerToQuat(degrees)); }

  [[nodiscard]] Vec3 forward() const noexcept { return rotation() * kForward; }
  [[nodiscard]] Vec3 right() const noexcept { return rotation() * kRight; }
  [[nodiscard]] Vec3 up() const noexcept { return rotation() * kUp; }

  [[nodiscard]] const Mat4& worldMatrix() const noexcept;
  [[nodiscard]] Mat4 localMatrix() const noexcept;
  [[nodiscard]] Vec3 transformPoint(const Vec3& local) const noexcept;
  [[nodiscard]] Vec3 inverseTransformPoint(const Vec3& world) const noexcept;
  [[nodiscard]] Vec3 transformDirection(const Vec3& local) const noexcept;
  [[nodiscard]] Vec3 inverseTransformDirection(const Vec3& world) const noexcept;

  /// Grows whenever the world placement may have changed (also through an
  /// ancestor), so systems such as physics can tell what to resync.
  [[nodiscard]] std::uint32_t revision() const noexcept { return revision_; }

  /// Called by Object when the parent changes; keeps or drops the world placement.
  void onParentChanged(bool keepWorld, const Mat4& oldWorld, const Quat& oldRotation,
                       const Vec3& oldScale) noexcept;
  /// Marks this transform and its descendants as needing a new world matrix.
  void markChanged() noexcept;

 private:
  [[nodiscard]] const Transform* parentTransform() const noexcept;

  Object* owner_;
  Vec3 localPosition_{0.0f};
  Quat localRotation_ = identityQuat();
  Vec3 localScale_{1.0f};

  mutable Mat4 world_{1.0f};
  mutable bool worldDirty_ = true;
  std::uint32_t revision_ = 0;
};

}  // namespace platform
