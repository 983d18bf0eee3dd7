/*
 * Fronts the Bullet world of one scene, checking input and forwarding calls to the BulletWorld it
 * owns. Components get it through of(), which adds it to the scene on first use.
 */
#include "platform/physics/PhysicsWorld.h"

#include "platform/core/Assert.h"
#include "platform/core/Scene.h"
#include "platform/physics/bullet/BulletWorld.h"

namespace platform {

PhysicsWorld::PhysicsWorld(Scene& scene)
    : bullet_(std::make_unique<physics_detail::BulletWorld>(scene)) {}

// Defined here because destroying the unique_ptr needs the complete BulletWorld, which the header
// only declares.
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::of(Scene& scene) {
  SR_ASSERT(scene.isRunning(), "only a running scene has physics");
  if (PhysicsWorld* world = scene.system<PhysicsWorld>()) {
    return *world;
  }
  return scene.addSystem<PhysicsWorld>(scene);
}

Vec3 PhysicsWorld::gravity() const noexcept {
  return bullet_->gravity();
}

void PhysicsWorld::setGravity(const Vec3& gravity) noexcept {
  if (!SR_CHECK(isFinite(gravity), "gravity must be finite")) {
    return;
  }
  // Bodies carry their own gravity, so this also marks their settings as changed for the next
  // step.
  bullet_->setGravity(gravity);
}

std::size_t PhysicsWorld::colliderCount() const noexcept {
  return bullet_->placedColliders();
}

std::size_t PhysicsWorld::bodyCount() const noexcept {
  return bullet_->activeBodies();
}

void PhysicsWorld::physicsStep(Scene& /*scene*/, float stepSeconds) {
  bullet_->step(stepSeconds);
}

}  // namespace platform
