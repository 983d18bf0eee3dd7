#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/physics/BoxCollider.h"

namespace game {

/// Removes a loose shooter standing on the track when something solid bumps
/// into it (anything but a shooter, a squad letter, the player, the floor or
/// the one `ignore` object) or when it passes through a gate; and lets the
/// squad switch its collision volume and gravity off while it handles it, and
/// back on for a split copy.
///
/// The switches may come in any order and any number of times; a pending
/// delayed switch-on still runs after a switch-off. Removal is final and
/// takes effect at the end of the frame.
class DestroyAtCollision final : public platform::Behaviour {
  SR_COMPONENT(DestroyAtCollision, platform::Behaviour)

 public:
  /// One object whose collisions never remove this one (scene data). Left
  /// unset, no object is spared beyond the tags.
  platform::Ref<platform::Object> ignore;
  /// The object's own collision volume (scene data, required).
  platform::Ref<platform::BoxCollider> myCollider;

  static void describe(platform::TypeBuilder<DestroyAtCollision>& type);

  /// Switches `myCollider` off and the gravity of the object's body off.
  void deactivateCollider();
  /// Switches `myCollider` on and the gravity of the object's body on.
  void activateCollider();
  /// activateCollider after `time` seconds (the delayed call "activateCollider").
  void activateColliderDelayed(float time);
  /// Stops the object's tweens where they are and removes the object.
  void Die();

  void onCollision(const platform::Collision& collision) override;
  void onTrigger(platform::Collider& other) override;

 private:
  void switchCollider(bool on);
};

}  // namespace game
