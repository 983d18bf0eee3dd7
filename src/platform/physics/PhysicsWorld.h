#pragma once

#include <cstddef>
#include <memory>

#include "platform/core/Math.h"
#include "platform/core/SceneSystem.h"

namespace platform {

class Scene;

namespace physics_detail {
class BulletWorld;
}  // namespace physics_detail

/// The physics of one running scene: the Bullet world behind the scene's
/// Rigidbody and Collider components. The first body or collider of a scene
/// adds it; game code rarely needs it beyond gravity.
///
/// Each physics step (phase 2 of the frame, after the behaviours' per-step
/// calls): what changed in the scene goes into the world (moved transforms,
/// colliders and bodies switched on or off, added, removed or re-parented, new
/// settings and velocities), the world steps once by the fixed step, dynamic
/// bodies write their poses and velocities back, and the contacts that began in
/// this step are delivered, enter only:
/// - a collision reaches the live behaviours on each collider's object and on
///   its body's object, with the contact points of that pair of colliders;
/// - a trigger contact (either collider a trigger) reaches the same behaviours
///   with the other collider.
/// A contact is a pair of colliders: a body touching something with two of its
/// colliders brings two calls. A pair that stays in touch is reported once;
/// after it parts, a new touch is reported again. Live behaviours hear of
/// contacts from the step they become live, even before their first run.
///
/// Who meets whom: the layer matrix first. Static colliders (no body above
/// them) do not meet each other, so a level's blocks and walls standing in one
/// another stay quiet; one that its transform has moved counts as moving from
/// then on and meets static ones too. Bodies, kinematic or dynamic, and their
/// triggers meet everything the matrix allows, except their own colliders.
///
/// While contacts are delivered, a collider, body or object that a callback
/// removes or switches off gets no further calls, and the contacts that involve
/// it are dropped for the rest of the step (also the other half of a contact
/// whose first half removed it: the order of the two halves is not fixed).
class PhysicsWorld final : public SceneSystem {
 public:
  static constexpr float kDefaultGravity = -9.81f;

  explicit PhysicsWorld(Scene& scene);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  /// The world of a running scene, added on first use.
  [[nodiscard]] static PhysicsWorld& of(Scene& scene);

  /// Units per second squared; (0, -9.81, 0) unless set. Refuses non-finite values.
  [[nodiscard]] Vec3 gravity() const noexcept;
  void setGravity(const Vec3& gravity) noexcept;

  /// Colliders and bodies in the world (for tests and tools).
  [[nodiscard]] std::size_t colliderCount() const noexcept;
  [[nodiscard]] std::size_t bodyCount() const noexcept;

  void physicsStep(Scene& scene, float stepSeconds) override;

  /// The machinery behind the components; not for game code.
  [[nodiscard]] physics_detail::BulletWorld& bullet() noexcept { return *bullet_; }

 private:
  std::unique_ptr<physics_detail::BulletWorld> bullet_;
};

}  // namespace platform
