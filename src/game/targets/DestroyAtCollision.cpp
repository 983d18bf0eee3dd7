/*
 * Decides which contacts remove a loose shooter and switches its physics on and off for the squad.
 * Collisions and gate triggers pass through separate filters, and both end in Die after leaving a
 * trace. Because removal waits for the end of the frame, both handlers first test whether the
 * object is already being destroyed. The collider and gravity are switched together through one
 * helper.
 */
#include "game/targets/DestroyAtCollision.h"

#include "game/common/Tags.h"
#include "platform/core/Trace.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/time/DelayedCalls.h"
#include "platform/tween/Tweens.h"

namespace game {

using platform::Object;

void DestroyAtCollision::describe(platform::TypeBuilder<DestroyAtCollision>& type) {
  type.field("ignore", &DestroyAtCollision::ignore);
  type.field("myCollider", &DestroyAtCollision::myCollider).markRequired();
  type.operation("deactivateCollider", &DestroyAtCollision::deactivateCollider);
  type.operation("activateCollider", &DestroyAtCollision::activateCollider);
  type.operation("Die", &DestroyAtCollision::Die);
}

void DestroyAtCollision::switchCollider(bool on) {
  // Either part may be absent; the other is still switched.
  if (platform::BoxCollider* box = myCollider.get()) {
    box->setEnabled(on);
  }
  if (auto* body = getComponent<platform::Rigidbody>()) {
    body->setUseGravity(on);
  }
}

void DestroyAtCollision::deactivateCollider() {
  switchCollider(false);
}

void DestroyAtCollision::activateCollider() {
  switchCollider(true);
}

// leaveSplitCopy passes 0.3 s here, so the copy is already sliding away from the squad when its
// collider comes back.
void DestroyAtCollision::activateColliderDelayed(float time) {
  platform::invoke(*this, "activateCollider", static_cast<double>(time),
                   &DestroyAtCollision::activateCollider);
}

void DestroyAtCollision::onCollision(const platform::Collision& collision) {
  if (object().isDestroying()) {
    return;  // removed already: one contact of a step is enough to tell of it
  }
  const Object& other = *collision.other;
  // The floor has to be spared because a shooter with gravity on rests on it. Spared contacts
  // return before the trace, so the trace tells of removals alone.
  for (const std::string_view spared :
       {tags::kShooter, tags::kLetter, tags::kPlayer, tags::kFloor}) {
    if (other.compareTag(spared)) {
      return;
    }
  }
  // With `ignore` unset this compares against null, which no object's address equals.
  if (&other == ignore.get()) {
    return;
  }
  platform::trace("looseShooterRemoved", {{"shooter", std::string_view(object().name())},
                                          {"by", std::string_view(other.name())},
                                          {"tag", std::string_view(other.tag())}});
  Die();
}

void DestroyAtCollision::onTrigger(platform::Collider& other) {
  // Triggers other than gates are passed through without effect, and `ignore` plays no part here.
  if (object().isDestroying() || !other.object().compareTag(tags::kGate)) {
    return;
  }
  platform::trace("looseShooterRemoved", {{"shooter", std::string_view(object().name())},
                                          {"by", std::string_view(other.object().name())},
                                          {"tag", std::string_view(other.object().tag())}});
  Die();
}

void DestroyAtCollision::Die() {
  platform::killTweens(object());  // a slide still running stops where it is
  object().destroy();
}

}  // namespace game
