// PlayerController's pickups, ramp jumps and finish run: the finish line, the
// platform end, the final jump and the fall through the ring column.

#include "game/common/PooledEffect.h"
#include "game/common/Tags.h"
#include "game/flow/GameManager.h"
#include "game/flow/Ring.h"
#include "game/shooting/ShootManager.h"
#include "game/squad/CameraMovement.h"
#include "game/squad/MainPlayerMovement.h"
#include "game/squad/PlayerController.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/core/Trace.h"
#include "platform/physics/Collider.h"
#include "platform/render/Animator.h"
#include "platform/time/DelayedCalls.h"
#include "platform/time/RoutineSystem.h"
#include "platform/tween/Tweens.h"

namespace game {

using platform::Object;

namespace {

constexpr std::int32_t kMoneyPerPile = 7;
constexpr float kCoinBlastHeight = 0.25f;
constexpr double kFinishedDelay = 0.25;

constexpr float kRampRise = 2.15f;
constexpr float kRampUpSeconds = 0.5f;
constexpr float kRampDownSeconds = 0.45f;

constexpr float kLeadTilt = 120.0f;
constexpr float kLeadTiltSeconds = 0.3f;
constexpr float kJumpLandingHeight = 3.0f;
constexpr float kJumpArc = 1.0f;
constexpr float kJumpSeconds = 1.0f;
// Height above the landing position at which the fall ends: a landing height of -20 stops it at
// -19.7.
constexpr float kFallStopAboveRing = 0.3f;
constexpr float kFallSpinDegreesPerSecond = 350.0f;
constexpr double kEndingDelay = 0.25;
constexpr double kLeadHideDelay = 1.0;

}  // namespace

// Returns true when the contact was money, a gem, a ramp or the finish line and has been dealt
// with here, and false for anything else.
bool PlayerController::finishRunContact(Object& other) {
  if (other.compareTag(tags::kMoney)) {
    // The touched object can be one part of a pile, so the parent goes as a whole and the pile
    // pays once.
    if (Object* pile = other.parent()) {
      pile->destroy();
    } else {
      other.destroy();
    }
    addMoney(kMoneyPerPile);
    platform::Vec3 at = object().transform().position();
    at.y += kCoinBlastHeight;
    playPooledEffect(poolKeys::kGoldCoinBlast, at);
    platform::trace("pickup", {{"kind", "money"}, {"amount", kMoneyPerPile}});
    return true;
  }
  if (other.compareTag(tags::kGem)) {
    other.destroy();
    addGem(1);
    platform::trace("pickup", {{"kind", "gem"}, {"amount", 1}});
    return true;
  }
  if (other.compareTag(tags::kRamp)) {
    platform::startRoutine(*this, "jump", jump());
    return true;
  }
  if (!other.compareTag(tags::kFinishLine)) {
    return false;
  }
  // This block runs for each finish line object touched, before the check below, so each one plays
  // its show while rings and rewards are handled only once.
  if (auto* box = other.getComponent<platform::Collider>()) {
    box->setEnabled(false);
  }
  if (auto* animator = other.getComponent<platform::Animator>()) {
    animator->setEnabled(true);
  }
  for (Object* child : other.children()) {
    child->setActive(true);
  }
  if (finishLineCrossed) {
    return true;
  }
  GameManager* manager = levelController();
  // The first child counts as the lead of the squad. Without one, or if it is no shooter, the
  // letter falls back to index 0.
  const Object* lead = object().child(0);
  const ShootManager* leader = lead != nullptr ? lead->getComponent<ShootManager>() : nullptr;
  const std::int32_t leadLetter = leader != nullptr ? leader->letterIndex : 0;
  if (manager != nullptr) {
    // finalJump and the ring contacts rely on this landing position and on the letter stored
    // below, so both must be set before the squad reaches the platform end.
    finalJumpPos = manager->buildFinalRings(leadLetter);
  }
  ringColumnLetter_ = leadLetter;
  finishLineCrossed = true;
  platform::invoke(*this, "setPlayFinishedLevel", kFinishedDelay,
                   &PlayerController::setPlayFinishedLevel);
  if (manager != nullptr) {
    manager->playerFinishedLevel();
  }
  addMoney(moneyRewardForLevelCompletion);
  addGem(1);
  platform::trace(
      "finishLineCrossed",
      {{"reward", moneyRewardForLevelCompletion}, {"gems", gemValue}, {"letterIndex", leadLetter}});
  return true;
}

void PlayerController::onTrigger(platform::Collider& other) {
  Object& entered = other.object();
  // The flag lets only the first platform end start the routine; a later one falls through to the
  // ring test and is dropped there.
  if (entered.compareTag(tags::kPlatformEnd) && !finalJumpStart) {
    finalJumpStart = true;
    platform::startRoutine(*this, "finalJump", finalJump());
    return;
  }
  if (!entered.compareTag(tags::kRing)) {
    return;
  }
  Ring* ring = entered.getComponent<Ring>();
  if (ring == nullptr) {
    return;
  }
  // Rings below the lead's letter crack and the others throw confetti: with letter index 5, levels
  // 0 to 4 crack and level 5 celebrates.
  if (ring->level < ringColumnLetter_) {
    ring->crack();
    platform::trace("ringCracked", {{"ring", ring->level}});
  } else {
    ring->activateConfetti();
    platform::trace("ringConfetti", {{"ring", ring->level}});
  }
}

platform::Routine PlayerController::jump() {
  if (isJumping) {
    co_return;
  }
  // Set before the routine first waits, so a second ramp contact during the jump ends at the check
  // above and cannot record a height in mid-air as its ground level.
  isJumping = true;
  stopShooting();
  platform::trace("jump");
  Object& self = object();
  const float y0 = self.transform().position().y;
  platform::tweenPositionY(self, y0 + kRampRise, kRampUpSeconds);
  for (Object* child : self.children()) {
    if (ShootManager* member = child->getComponent<ShootManager>()) {
      member->jump();
    }
  }
  // Waits exactly as long as the rise, so that the two height tweens do not overlap. The whole
  // jump takes 0.95 s, which leaves room for each member's 0.75 s spin.
  co_await platform::wait(static_cast<double>(kRampUpSeconds));
  platform::tweenPositionY(self, y0, kRampDownSeconds);
  co_await platform::wait(static_cast<double>(kRampDownSeconds));
  startShooting();
  isJumping = false;
}

platform::Routine PlayerController::finalJump() {
  stopShooting();
  platform::trace("finalJump", {{"landingHeight", finalJumpPos.y}});
  if (Object* camera = scene().findWithTag("MainCamera")) {
    if (CameraMovement* follow = camera->getComponent<CameraMovement>()) {
      follow->changeCameraAngle();
    }
  }
  Object& self = object();
  if (Object* lead = self.child(0)) {
    platform::tweenLocalRotation(*lead, {kLeadTilt, 0.0f, 0.0f}, kLeadTiltSeconds);
  }
  // Stops the regular movement before the jump tween takes over the position.
  if (MainPlayerMovement* mover = getComponent<MainPlayerMovement>()) {
    mover->StopMovement();
  }
  // The target is absolute: the centre line, height 3, and the depth of the ring column.
  platform::tweenJump(self, {0.0f, kJumpLandingHeight, finalJumpPos.z}, kJumpArc, 1, kJumpSeconds);
  co_await platform::wait(static_cast<double>(kJumpSeconds));
  const float stopAt = finalJumpPos.y + kFallStopAboveRing;
  const platform::Vec3 up(0.0f, 1.0f, 0.0f);
  // Falls frame by frame until the stop height is passed, so the end position can lie below it by
  // up to one frame's drop. `fallSpeed` must be positive, or the loop never ends.
  while (self.transform().position().y > stopAt) {
    const float dt = clock().frameTime();
    const platform::Quat spin = glm::angleAxis(glm::radians(kFallSpinDegreesPerSecond * dt), up);
    // Multiplying from the left turns the squad about the world's vertical axis. At a frame time
    // of 0.02 s the turn is 7 degrees.
    self.transform().setRotation(spin * self.transform().rotation());
    platform::Vec3 at = self.transform().position();
    at.y -= fallSpeed * dt;
    self.transform().setPosition(at);
    co_await platform::nextFrame();
  }
  // The lead is looked up again after each wait, since the squad's children may have changed in
  // the meantime; a pointer from before the wait could be stale.
  if (Object* lead = self.child(0)) {
    platform::tweenLocalRotation(*lead, {0.0f, 0.0f, 0.0f}, kLeadTiltSeconds);
  }
  if (platform::Animator* animator = self.getComponentInChildren<platform::Animator>()) {
    animator->play("idle");
  }
  platform::trace("landed", {{"height", self.transform().position().y}});
  if (GameManager* manager = levelController()) {
    manager->levelDone();
  }
  // The ending runs in steps after landing: levelDone at once, ringFallDone after 0.25 s, and the
  // lead hidden 1 s after that.
  co_await platform::wait(kEndingDelay);
  if (GameManager* manager = levelController()) {
    manager->ringFallDone();
  }
  co_await platform::wait(kLeadHideDelay);
  if (Object* lead = self.child(0)) {
    lead->setActive(false);
  }
}

void PlayerController::setPlayFinishedLevel() {
  playFinishedLevel = true;
}

// Has no effect when the object carries no MainPlayerMovement.
void PlayerController::amendSpeed(float val) {
  if (MainPlayerMovement* mover = getComponent<MainPlayerMovement>()) {
    mover->amendSpeed(val);
  }
}

}  // namespace game
