#pragma once

// What the world keeps for each collider and body: where it sits in Bullet and
// what was last synced from the scene. Internal to the physics module.

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/FreeListPool.h"
#include "platform/physics/bullet/BulletMath.h"

namespace platform {
class Collider;
class Rigidbody;
}  // namespace platform

namespace platform::physics_detail {

struct BodyRecord;
struct ColliderRecord;

/// How a Bullet collision object takes part in contacts.
enum class ProxyKind : std::uint8_t {
  Static,    ///< a collider without a body that has never moved: meets no other Static
  Mover,     ///< a collider without a body that its transform has moved
  Attached,  ///< a trigger collider that follows its body
  Body,      ///< a body's rigid body with the compound of its solid colliders
};

/// The user pointer of every Bullet collision object of the world.
struct ProxyInfo {
  ProxyKind kind = ProxyKind::Static;
  BodyRecord* owner = nullptr;       ///< the body, for Attached and Body
  ColliderRecord* single = nullptr;  ///< the collider, for Static, Mover and Attached

  /// The collider a contact point names: the single one, or the compound's child.
  [[nodiscard]] ColliderRecord* colliderFor(int childIndex) const noexcept;
};

/// Records come and go with colliders and bodies, so they live in the shared
/// free-list pool, as Bullet's own objects do.
struct ColliderRecord : FreeListAllocated {
  enum class Placement : std::uint8_t { None, Single, Child };

  Collider* collider = nullptr;  ///< null once the component is gone
  BodyRecord* owner = nullptr;   ///< the body it moves with, when placed
  Placement placement = Placement::None;
  bool trigger = false;
  bool ownerDirty = true;  ///< its body may have changed: look it up again
  bool moved = false;      ///< moved by its transform while static (sticky)
  /// Switched off with its single object left in the world, meeting nothing
  /// and parked far away, ready to be switched on without new allocations.
  bool parked = false;
  std::uint32_t parkingSlot = 0;  ///< where it is parked: one spot per record
  int layer = 0;
  std::uint32_t layerMask = 0;
  std::uint32_t revision = 0;  ///< transform revision last synced
  int childIndex = -1;         ///< in the owner's compound, when a Child
  Vec3 halfExtents{0.0f};
  Pose pose;  ///< world pose (Single) or pose in the body's frame (Child)
  std::unique_ptr<btBoxShape> shape;
  std::unique_ptr<btCollisionObject> object;  ///< the Single object, kept for reuse
  ProxyInfo proxy;
};

struct BodyRecord : FreeListAllocated {
  Rigidbody* body = nullptr;  ///< null once the component is gone
  std::unique_ptr<btRigidBody> rigid;
  std::unique_ptr<btCompoundShape> compound;
  using Colliders = std::vector<ColliderRecord*, FreeListAllocator<ColliderRecord*>>;
  Colliders solids;    ///< compound children, by child index
  Colliders triggers;  ///< its trigger colliders (Attached singles)
  ProxyInfo proxy;
  bool active = false;       ///< live in the world as of the last sync
  bool inWorld = false;      ///< the rigid body is in the Bullet world
  bool needsRebuild = true;  ///< compound, mass, flags or filter to be rebuilt
  bool kinematic = false;    ///< as last built
  std::uint32_t revision = 0;
};

inline ColliderRecord* ProxyInfo::colliderFor(int childIndex) const noexcept {
  if (kind != ProxyKind::Body) {
    return single;
  }
  if (owner == nullptr || childIndex < 0 ||
      static_cast<std::size_t>(childIndex) >= owner->solids.size()) {
    return nullptr;
  }
  return owner->solids[static_cast<std::size_t>(childIndex)];
}

}  // namespace platform::physics_detail
