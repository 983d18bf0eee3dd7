/*
 * Guards changes to a box's centre and size: an accepted value is stored and flagged, and the
 * world reads it at its next step.
 */
#include "platform/physics/BoxCollider.h"

#include "platform/core/Assert.h"

namespace platform {

void BoxCollider::describe(TypeBuilder<BoxCollider>& type) {
  // Binds the members directly, so loaded values skip the setters' checks and onEnable has to test
  // the box.
  type.field("center", &BoxCollider::center_);
  type.field("size", &BoxCollider::size_);
}

void BoxCollider::setCenter(const Vec3& center) noexcept {
  if (!SR_CHECK(isFinite(center), "a box collider's centre must be finite")) {
    return;
  }
  center_ = center;
  markShapeChanged();
}

void BoxCollider::setSize(const Vec3& size) noexcept {
  if (!SR_CHECK(isFinite(size) && size.x > 0.0f && size.y > 0.0f && size.z > 0.0f,
                "a box collider's size must be above 0 on every axis")) {
    return;
  }
  size_ = size;
  markShapeChanged();
}

}  // namespace platform
