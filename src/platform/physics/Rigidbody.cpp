/*
 * Holds a body's settings and velocity on the game side. Setters store the value and raise a flag;
 * the world's next step takes flagged values into Bullet, clears the flags and, for a dynamic
 * body, writes the resulting velocity back. The record made on enabling links the two until
 * destruction.
 */
#include "platform/physics/Rigidbody.h"

#include <cmath>

#include "platform/core/Assert.h"
#include "platform/core/Scene.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/bullet/BulletWorld.h"

namespace platform {

namespace {

bool isValidMass(float mass) noexcept {
  return std::isfinite(mass) && mass > 0.0f;
}

}  // namespace

Rigidbody::~Rigidbody() {
  if (record_ != nullptr) {
    if (PhysicsWorld* world = scene().system<PhysicsWorld>()) {
      world->bullet().releaseBody(*this);
    }
  }
}

void Rigidbody::describe(TypeBuilder<Rigidbody>& type) {
  type.field("isKinematic", &Rigidbody::isKinematic_);
  type.field("useGravity", &Rigidbody::useGravity_);
  type.field("freezeRotation", &Rigidbody::freezeRotation_);
  type.field("mass", &Rigidbody::mass_);
}

void Rigidbody::setVelocity(const Vec3& velocity) noexcept {
  if (!SR_CHECK(isFinite(velocity), "a body's velocity must be finite")) {
    return;
  }
  velocity_ = velocity;
  velocityChanged_ = true;
}

void Rigidbody::addImpulse(const Vec3& impulse) noexcept {
  if (!SR_CHECK(isFinite(impulse), "an impulse must be finite")) {
    return;
  }
  // Impulses given between steps add up, each divided by the mass at that moment: 6 on a mass of 2
  // adds 3, and a later setMass does not rescale it.
  velocity_ += impulse / mass_;
  velocityChanged_ = true;
}

void Rigidbody::setUseGravity(bool useGravity) noexcept {
  useGravity_ = useGravity;
  settingsChanged_ = true;
}

void Rigidbody::setKinematic(bool kinematic) noexcept {
  // The step compares this with the kind the body was built as and rebuilds the body when they
  // differ.
  isKinematic_ = kinematic;
  settingsChanged_ = true;
}

void Rigidbody::setFreezeRotation(bool freeze) noexcept {
  freezeRotation_ = freeze;
  settingsChanged_ = true;
}

void Rigidbody::setMass(float mass) noexcept {
  if (!SR_CHECK(isValidMass(mass), "a body's mass must be finite and above 0")) {
    return;
  }
  mass_ = mass;
  settingsChanged_ = true;
}

void Rigidbody::onEnable() {
  // Scene data may hold a bad mass; it never reaches the world.
  if (!SR_CHECK(isValidMass(mass_), "a body's mass must be finite and above 0")) {
    return;
  }
  settingsChanged_ = true;
  // Switching off keeps the record, so enabling again must not add a second.
  if (record_ == nullptr) {
    PhysicsWorld::of(scene()).bullet().addBody(*this);
  }
}

void Rigidbody::onDestroy() {
  if (record_ != nullptr) {
    PhysicsWorld::of(scene()).bullet().releaseBody(*this);
  }
}

}  // namespace platform
