#pragma once

#include <cstddef>
#include <span>

#include "platform/core/Math.h"

namespace platform {

class Collider;
class Object;
class Rigidbody;

/// One point where two colliders touch, seen from one side of the contact.
struct ContactPoint {
  /// World position, midway between the two surfaces.
  Vec3 point{0.0f};
  /// Unit world direction from the other collider toward this one: the way this
  /// side is pushed out.
  Vec3 normal{0.0f};
  /// Distance between the surfaces along the normal; negative while they overlap.
  float separation = 0.0f;
  /// The collider of this side that touched; never null during the call.
  Collider* thisCollider = nullptr;
  /// The collider it touched; never null during the call.
  Collider* otherCollider = nullptr;
};

/// A collision contact that began in the last physics step, as one side sees it.
/// Everything here is valid during the call only: keep a Ref to hold on to it.
struct Collision {
  /// The object of the other collider; never null.
  Object* other = nullptr;
  /// The collider that was touched; never null.
  Collider* otherCollider = nullptr;
  /// The body the other collider belongs to, or null when it is static.
  Rigidbody* otherBody = nullptr;
  /// The own collider that touched (the same as every point's thisCollider).
  Collider* thisCollider = nullptr;
  /// At least one point.
  std::span<const ContactPoint> contacts;
};

}  // namespace platform
