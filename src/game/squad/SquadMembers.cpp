// The operations of PlayerController that hand one change to every member.

#include "game/flow/GameManager.h"
#include "game/shooting/ShootManager.h"
#include "game/squad/Movement.h"
#include "game/squad/PlayerController.h"
#include "platform/core/Object.h"
#include "platform/physics/Rigidbody.h"

namespace game {

// Visits direct children alone and skips one without a ShootManager. A newcomer that mergeLetters
// has hung under the lead is a grandchild, so a change handed out here does not reach it.
template <class F>
void PlayerController::forEachMember(F action) const {
  for (platform::Object* child : object().children()) {
    if (ShootManager* member = child->getComponent<ShootManager>()) {
      action(*member);
    }
  }
}

// The field is written first because createLetterInChildren reads it back for each member.
void PlayerController::createLetter(std::int32_t index) {
  letterIndex = index;
  createLetterInChildren();
}

void PlayerController::createLetterInChildren() {
  forEachMember([this](ShootManager& member) {
    // This overwrites the member's own index, so differences gained by merging are levelled out.
    // It comes before createLetter so that the letter is made with the new index in place.
    member.letterIndex = letterIndex;
    member.createLetter(false);
    member.destroyRigidBody();
    member.enableAnimator();
  });
}

void PlayerController::amendLetterIndex(std::int32_t updateValue, bool rotate) {
  updateLetteIndexrInChildren(updateValue, rotate);
}

// Hands out a step, not a common index, so members with different letters stay different, unlike
// after createLetter. The controller's own letterIndex is not written here.
void PlayerController::updateLetteIndexrInChildren(std::int32_t updateValue, bool /*rotate*/) {
  forEachMember([updateValue](ShootManager& member) {
    member.amendIndex(updateValue, false);
    member.enableAnimator();
  });
}

void PlayerController::updateDamageInChildren() {
  forEachMember([](ShootManager& member) { member.updateDamage(); });
}

void PlayerController::updateFireRateInChildren() {
  forEachMember([this](ShootManager& member) { member.updateFireRate(fireRate); });
}

void PlayerController::updateFireTypeInChildren() {
  forEachMember([this](ShootManager& member) { member.changeFireType(fireType); });
}

void PlayerController::startShooting() {
  // A full pass over the squad, so no member starts shooting before every member's damage has been
  // updated.
  updateDamageInChildren();
  forEachMember([](ShootManager& member) { member.startShooting(); });
}

void PlayerController::stopShooting() {
  forEachMember([](ShootManager& member) { member.stopShooting(); });
}

void PlayerController::enableAnimatorsInChildren() {
  forEachMember([](ShootManager& member) { member.enableAnimator(); });
}

void PlayerController::playAnimation(std::string_view ani) {
  forEachMember([ani](ShootManager& member) { member.playAnim(ani); });
}

std::int32_t PlayerController::getBiggestLetter() const noexcept {
  // Starting at 0 makes an empty squad report 0, which still passes a checkpoint of level 0.
  std::int32_t biggest = 0;
  forEachMember([&biggest](const ShootManager& member) {
    if (member.letterIndex > biggest) {
      biggest = member.letterIndex;
    }
  });
  return biggest;
}

void PlayerController::checkGameOver() {
  // deleteShooter detaches the member before it calls this, so the count already leaves that
  // member out.
  if (object().childCount() > 0 || gameOver_) {
    return;
  }
  // Set before the calls below, so a nested or later call returns at once and the level ends a
  // single time.
  gameOver_ = true;
  if (Movement* mover = getComponent<Movement>()) {
    mover->StopMovement();
  }
  // Without members the player has no collider left to stand on the floor with.
  if (auto* body = getComponent<platform::Rigidbody>()) {
    body->setUseGravity(false);
  }
  if (GameManager* manager = levelController()) {
    // The same flag for which deleteShooter spares knocked-out members from removal: with it set,
    // running out of members completes the level instead of failing it.
    if (playFinishedLevel) {
      manager->levelDone();
    } else {
      manager->levelFailed();
    }
  }
}

}  // namespace game
