/*
 * Keeps an object's placement as local values and derives the world placement from them through
 * the chain of parents. The local setters refuse values that are not finite, store the rest and
 * call markChanged, which makes the cached matrices of the whole subtree stale. worldMatrix then
 * rebuilds a stale matrix on the next read, while rotation and lossyScale walk up the parents on
 * each call. The world setters turn their value into the parent's space and go through the local
 * setters.
 */
#include "platform/core/Transform.h"

#include "platform/core/Assert.h"
#include "platform/core/Object.h"

namespace platform {

namespace {

// An axis whose divisor is zero keeps its dividend, so a parent flattened on one axis gives no
// infinity: 6 by 2 is 3, but 6 by 0 stays 6.
Vec3 safeDivide(const Vec3& a, const Vec3& b) noexcept {
  auto divide = [](float x, float y) { return y != 0.0f ? x / y : x; };
  return {divide(a.x, b.x), divide(a.y, b.y), divide(a.z, b.z)};
}

}  // namespace

const Transform* Transform::parentTransform() const noexcept {
  const Object* parent = owner_->parent();
  return parent != nullptr ? &parent->transform() : nullptr;
}

void Transform::setLocalPosition(const Vec3& position) noexcept {
  if (!SR_CHECK(isFinite(position), "position must be finite")) {
    return;
  }
  localPosition_ = position;
  markChanged();
}

void Transform::setLocalRotation(const Quat& rotation) noexcept {
  if (!SR_CHECK(isFinite(rotation), "rotation must be finite")) {
    return;
  }
  // localMatrix and the direction methods count on a unit quaternion; another length would distort
  // the matrix.
  localRotation_ = glm::normalize(rotation);
  markChanged();
}

void Transform::setLocalScale(const Vec3& scale) noexcept {
  if (!SR_CHECK(isFinite(scale), "scale must be finite")) {
    return;
  }
  localScale_ = scale;
  markChanged();
}

void Transform::setLocal(const Vec3& position, const Quat& rotation, const Vec3& scale) noexcept {
  if (!SR_CHECK(isFinite(position) && isFinite(rotation) && isFinite(scale),
                "placement must be finite")) {
    return;
  }
  localPosition_ = position;
  localRotation_ = glm::normalize(rotation);
  localScale_ = scale;
  markChanged();
}

Quat Transform::rotation() const noexcept {
  const Transform* parent = parentTransform();
  return parent != nullptr ? glm::normalize(parent->rotation() * localRotation_) : localRotation_;
}

Vec3 Transform::lossyScale() const noexcept {
  const Transform* parent = parentTransform();
  return parent != nullptr ? parent->lossyScale() * localScale_ : localScale_;
}

void Transform::setPosition(const Vec3& position) noexcept {
  const Transform* parent = parentTransform();
  setLocalPosition(parent != nullptr ? parent->inverseTransformPoint(position) : position);
}

void Transform::setRotation(const Quat& rotation) noexcept {
  const Transform* parent = parentTransform();
  setLocalRotation(parent != nullptr ? glm::inverse(parent->rotation()) * rotation : rotation);
}

Mat4 Transform::localMatrix() const noexcept {
  // Scaling the columns of the rotation matrix equals rotation times scale, so a point is scaled
  // first, then rotated, then moved.
  Mat4 m = glm::mat4_cast(localRotation_);
  m[0] *= localScale_.x;
  m[1] *= localScale_.y;
  m[2] *= localScale_.z;
  m[3] = Vec4(localPosition_, 1.0f);
  return m;
}

const Mat4& Transform::worldMatrix() const noexcept {
  // The recursion refreshes stale ancestors on the way up, so later reads under the same parents
  // reuse their matrices.
  if (worldDirty_) {
    const Transform* parent = parentTransform();
    world_ = parent != nullptr ? parent->worldMatrix() * localMatrix() : localMatrix();
    worldDirty_ = false;
  }
  return world_;
}

Vec3 Transform::transformPoint(const Vec3& local) const noexcept {
  return Vec3(worldMatrix() * Vec4(local, 1.0f));
}

Vec3 Transform::inverseTransformPoint(const Vec3& world) const noexcept {
  return Vec3(glm::inverse(worldMatrix()) * Vec4(world, 1.0f));
}

Vec3 Transform::transformDirection(const Vec3& local) const noexcept {
  return rotation() * local;
}

Vec3 Transform::inverseTransformDirection(const Vec3& world) const noexcept {
  return glm::inverse(rotation()) * world;
}

void Transform::markChanged() noexcept {
  // The whole subtree is walked even when this transform is already dirty:
  // every descendant's revision must move on for the systems that watch it.
  ++revision_;
  worldDirty_ = true;
  for (Object* child : owner_->children()) {
    child->transform().markChanged();
  }
}

// The new parent must already be in place, since the local values are worked out against it, and
// the old world values have to be taken before the switch. Without keepWorld the local values
// stay, and the object moves along with its new parent.
void Transform::onParentChanged(bool keepWorld, const Mat4& oldWorld, const Quat& oldRotation,
                                const Vec3& oldScale) noexcept {
  if (keepWorld) {
    const Transform* parent = parentTransform();
    if (parent != nullptr) {
      localPosition_ = parent->inverseTransformPoint(Vec3(oldWorld[3]));
      localRotation_ = glm::normalize(glm::inverse(parent->rotation()) * oldRotation);
      localScale_ = safeDivide(oldScale, parent->lossyScale());
    } else {
      localPosition_ = Vec3(oldWorld[3]);
      localRotation_ = oldRotation;
      localScale_ = oldScale;
    }
  }
  markChanged();
}

}  // namespace platform
