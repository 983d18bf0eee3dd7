#pragma once

// The Bullet world behind PhysicsWorld: keeps a record for every collider and
// body, brings Bullet in line with the scene before each step, and writes the
// results back after it. Internal to the physics module.

#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/physics/bullet/BulletMemory.h"
#include "platform/physics/bullet/ContactTracker.h"
#include "platform/physics/bullet/Records.h"

namespace platform {
class Collider;
class Object;
class Rigidbody;
class Scene;
}  // namespace platform

namespace platform::physics_detail {

class BulletWorld {
 public:
  explicit BulletWorld(Scene& scene);
  ~BulletWorld();
  BulletWorld(const BulletWorld&) = delete;
  BulletWorld& operator=(const BulletWorld&) = delete;

  /// A component joins at its first enable and leaves when it is destroyed; in
  /// between, the world follows its live state at every step.
  void addCollider(Collider& collider);
  void releaseCollider(Collider& collider) noexcept;
  void addBody(Rigidbody& body);
  void releaseBody(Rigidbody& body) noexcept;

  [[nodiscard]] const Vec3& gravity() const noexcept { return gravity_; }
  void setGravity(const Vec3& gravity) noexcept;

  [[nodiscard]] std::size_t placedColliders() const noexcept;
  /// Collision objects and bodies inside Bullet, switched-off ones included.
  [[nodiscard]] std::size_t bulletObjects() const noexcept;
  [[nodiscard]] std::size_t activeBodies() const noexcept;

  /// One physics step: sync, simulate, write back, report contacts.
  void step(float seconds);

 private:
  void syncBodyActivity();
  void syncColliders();
  void syncBodies();
  void writeBack();
  void freeDead();

  void markSubtree(Object& root);
  [[nodiscard]] BodyRecord* findOwner(const Collider& collider) const noexcept;
  void place(ColliderRecord& record, BodyRecord* owner, const Pose& world);
  void unplace(ColliderRecord& record);
  void park(ColliderRecord& record);
  void removeParked(ColliderRecord& record);
  void addSingle(ColliderRecord& record);
  void moveSingle(ColliderRecord& record, const Pose& world);
  void moveChild(ColliderRecord& record, const Pose& world);
  void deactivate(BodyRecord& body);
  void rebuild(BodyRecord& body);
  void applySettings(BodyRecord& body);
  [[nodiscard]] Pose toBodyFrame(const BodyRecord& body, const Pose& world) const noexcept;

  PooledBulletMemory memory_;  ///< first: every Bullet object below comes from it
  Scene& scene_;
  Vec3 gravity_;
  std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btOverlapFilterCallback> filter_;
  std::unique_ptr<btEmptyShape> emptyShape_;  ///< the shape of a body without solid colliders
  std::unique_ptr<btDiscreteDynamicsWorld> world_;

  std::vector<std::unique_ptr<ColliderRecord>> colliders_;
  std::vector<std::unique_ptr<BodyRecord>> bodies_;
  std::vector<std::unique_ptr<ColliderRecord>> deadColliders_;  ///< freed after the rebuilds
  std::vector<std::unique_ptr<BodyRecord>> deadBodies_;
  std::vector<std::unique_ptr<btBoxShape>> deadShapes_;
  std::vector<Collider*> scratch_;
  std::uint32_t parkingSlots_ = 0;
  bool bodiesStocked_ = false;  ///< stockBodiesAhead ran after the first sync
  ContactTracker contacts_;
};

}  // namespace platform::physics_detail
