/*
 * Ties a collider to its record in the physics world. Enabling adds the record and destruction
 * releases it; the world's step works out owner, shape and placement.
 */
#include "platform/physics/Collider.h"

#include "platform/core/Assert.h"
#include "platform/core/Scene.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/bullet/BulletWorld.h"

namespace platform {

Collider::~Collider() {
  if (record_ != nullptr) {
    // Unlike PhysicsWorld::of, this lookup neither requires a running scene nor adds a world
    // during teardown.
    if (PhysicsWorld* world = scene().system<PhysicsWorld>()) {
      world->bullet().releaseCollider(*this);
    }
  }
}

void Collider::describe(TypeBuilder<Collider>& type) {
  type.field("isTrigger", &Collider::isTrigger_);
}

void Collider::setTrigger(bool trigger) noexcept {
  // No flag is needed: each step compares this value with the record's copy and places the
  // collider anew when they differ.
  isTrigger_ = trigger;
}

bool Collider::hasValidBox() const noexcept {
  const Box box = localBox();
  return isFinite(box.center) && isFinite(box.size) && box.size.x > 0.0f && box.size.y > 0.0f &&
         box.size.z > 0.0f;
}

Rigidbody* Collider::attachedRigidbody() const noexcept {
  return record_ != nullptr && record_->owner != nullptr ? record_->owner->body : nullptr;
}

void Collider::onEnable() {
  // Scene data may hold a bad box; it never reaches the world.
  if (!SR_CHECK(hasValidBox(), "a box collider needs a finite centre and a size above 0")) {
    return;
  }
  if (record_ == nullptr) {
    PhysicsWorld::of(scene()).bullet().addCollider(*this);
  }
}

void Collider::onDestroy() {
  if (record_ != nullptr) {
    PhysicsWorld::of(scene()).bullet().releaseCollider(*this);
  }
}

}  // namespace platform
