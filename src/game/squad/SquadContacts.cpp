// The squad's contacts with the track, sorted by the tag of what a member touched.

#include "game/common/Tags.h"
#include "game/squad/PlayerController.h"
#include "game/targets/DestroyAtCollision.h"
#include "platform/core/Object.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"

namespace game {

using platform::Object;

namespace {

/// What a member touched: the object that moves as a whole when the other
/// collider has a body (a loose shooter, whose collider sits on a child of it),
/// else the collider's own object.
Object& touchedObject(const platform::Collision& collision) {
  return collision.otherBody != nullptr ? collision.otherBody->object() : *collision.other;
}

}  // namespace

void PlayerController::onCollision(const platform::Collision& collision) {
  // Every member's collider sits on a direct child of the member.
  Object* touching = collision.contacts.front().thisCollider->object().parent();
  if (touching == nullptr) {
    return;
  }
  Object& other = touchedObject(collision);
  if (other.compareTag(tags::kShooter)) {
    if (&other == &object() || object().isAncestorOf(other)) {
      return;  // a newcomer already on its way into the lead
    }
    if (auto* body = other.getComponent<platform::Rigidbody>()) {
      body->destroy();
    }
    if (auto* contact = other.getComponent<DestroyAtCollision>()) {
      contact->deactivateCollider();
    }
    addNewChild(other, *touching);
    return;
  }
  if (other.compareTag(tags::kObstacle) || other.compareTag(tags::kEnemy) ||
      other.compareTag(tags::kHexagon)) {
    deleteShooter(*touching, other.name());
    return;
  }
  finishRunContact(other);
}

}  // namespace game
