/*
 * Runs one shooter: its timed volleys, and the letter that sets its label, material and damage.
 * Each frame tests the fire interval, and a volley takes one pooled bullet per active turret.
 * Changes of letter go through createLetter, which refreshes all that hangs on the index, so the
 * material and damage that the next volley copies match the letter shown. An increase also spins
 * the shooter and holds its fire until the spin ends.
 */
#include "game/shooting/ShootManager.h"

#include <algorithm>
#include <limits>

#include "game/common/LabelText.h"
#include "game/common/LetterIndex.h"
#include "game/common/PooledEffect.h"
#include "game/common/Tags.h"
#include "game/common/ValueDisplay.h"
#include "game/flow/DataManager.h"
#include "game/shooting/Bullet.h"
#include "game/shooting/ObjectPooler.h"
#include "game/squad/PlayerController.h"
#include "game/targets/BlockSetup.h"
#include "game/targets/DestroyAtCollision.h"
#include "platform/core/Scene.h"
#include "platform/core/Trace.h"
#include "platform/physics/Rigidbody.h"
#include "platform/random/Random.h"
#include "platform/time/DelayedCalls.h"
#include "platform/tween/Tweens.h"

namespace game {

using platform::Object;
using platform::Vec3;

namespace {

// Merge effects appear one unit ahead of the shooter.
constexpr Vec3 kEffectOffset{0.0f, 0.0f, 1.0f};
constexpr float kSpinSeconds = 0.15f;
// Longer than the spin itself, 0.2 s against 0.15 s, so that the rotation lock outlasts the turn
// and the next spin starts from a finished one.
constexpr double kSpinLockSeconds = 0.2;
constexpr float kJumpSpinSeconds = 0.75f;
// The interval test forgives this much: far below a frame, far above what
// summing frame times in double precision and storing the rate as a float
// lose. Without it 0.1 s at 60 frames a second fires every 7 frames, not 6.
constexpr double kIntervalTolerance = 1e-6;

void append(std::vector<platform::Ref<Object>>& to,
            const std::vector<platform::Ref<Object>>& from) {
  to.insert(to.end(), from.begin(), from.end());
}

}  // namespace

void ShootManager::describe(platform::TypeBuilder<ShootManager>& type) {
  type.field("tripleShotTurrets", &ShootManager::tripleShotTurrets);
  type.field("singleShotTurrets", &ShootManager::singleShotTurrets);
  type.field("dualShotTurrets", &ShootManager::dualShotTurrets);
  type.field("skm", &ShootManager::skm).markRequired();
  type.field("mshr", &ShootManager::mshr);
  type.field("animator", &ShootManager::animator);
  type.field("valueTexts", &ShootManager::valueTexts);
  type.field("effectorTransform", &ShootManager::effectorTransform);
  type.field("activePlayerTurrets", &ShootManager::activePlayerTurrets);
  type.field("fireRate", &ShootManager::fireRate);
  type.field("damage", &ShootManager::damage);
  type.field("letterIndex", &ShootManager::letterIndex);
  type.field("mat", &ShootManager::mat);
  type.field("canShoot", &ShootManager::canShoot);
  type.field("canRotate", &ShootManager::canRotate);
  type.check([](const ShootManager& shooter, platform::DataCheck& faults) {
    // A loose shooter without its set-up would fire at the squad and never vanish.
    if (!shooter.object().compareTag(tags::kShooter)) {
      return;
    }
    if (shooter.getComponent<BlockSetup>() == nullptr) {
      faults.fail("BlockSetup", "a loose shooter (tag \"Shooter\") needs a BlockSetup beside it");
    }
    if (shooter.getComponent<DestroyAtCollision>() == nullptr) {
      faults.fail("DestroyAtCollision",
                  "a loose shooter (tag \"Shooter\") needs a DestroyAtCollision beside it");
    }
  });
}

std::string ShootManager::getValueDisplay(std::int32_t value) {
  return valueDisplay(value);
}

void ShootManager::onFirstRun() {
  canRotate = true;
  if (Object* effector = effectorTransform.get()) {
    effector->transform().setLocalPosition({100.0f, 100.0f, 100.0f});
  }
  // Counting from now makes the first volley wait a full interval instead of firing at once.
  lastFireTime = clock().time();
  activePlayerTurrets.clear();
  append(activePlayerTurrets, singleShotTurrets);
}

void ShootManager::onFrame() {
  // One volley a frame at most; the next interval counts from this frame, so
  // the real interval is fireRate rounded up to whole frames.
  const double now = clock().time();
  // At 60 frames a second a rate of 0.11 s is not reached after 6 frames (0.1 s), so the volley
  // goes on the 7th, at about 0.117 s.
  if (canShoot && now - lastFireTime + kIntervalTolerance >= static_cast<double>(fireRate)) {
    lastFireTime = now;
    Shoot();
  }
}

void ShootManager::Shoot() {
  ObjectPooler* pool = ObjectPooler::SharedInstance.get();
  std::int64_t fired = 0;
  for (const auto& turretRef : activePlayerTurrets) {
    Object* turret = turretRef.get();
    if (turret == nullptr) {
      continue;
    }
    Object* bullet = pool != nullptr ? pool->GetPooledObject(poolKeys::kBullet) : nullptr;
    if (bullet == nullptr) {
      continue;  // this turret sits the volley out; the others still fire
    }
    bullet->transform().setPosition(turret->transform().position());
    bullet->transform().setRotation(turret->transform().rotation());
    if (Bullet* flight = bullet->getComponent<Bullet>()) {
      flight->damage = damage;
    }
    // The colour must be on the body before the bullet turns active, because Bullet::onEnable
    // copies it to the trail.
    if (platform::MeshRenderer* body = Bullet::bodyOf(*bullet)) {
      body->setSharedMaterial(mat);
    }
    // Comes last for this bullet, yet before the next turret's request: the pool hands out
    // inactive copies, so a bullet left inactive would be given to the next turret as well.
    bullet->setActive(true);
    ++fired;
  }
  platform::trace("volley", {{"shooter", std::string_view(object().name())}, {"bullets", fired}});
}

void ShootManager::changeFireType(std::int32_t val) {
  // The new set replaces the old one; without this the turrets of both would fire together.
  activePlayerTurrets.clear();
  if (val == 2) {
    append(activePlayerTurrets, dualShotTurrets);
  } else if (val == 1) {
    append(activePlayerTurrets, singleShotTurrets);
  } else {
    append(activePlayerTurrets, tripleShotTurrets);
  }
}

void ShootManager::setIndex(std::int32_t index) {
  letterIndex = index;
  createLetter(false);
}

// Refreshes everything derived from letterIndex, so it has to run after each change to the index.
// The material is chosen before the effects, since they take their colour from it, and without a
// DataManager the former material stays. With useSplat the splat always plays, while the blast
// needs a draw above 60.
void ShootManager::createLetter(bool useSplat) {
  const std::string shown = getValueDisplay(letterValue(letterIndex));
  for (const auto& label : valueTexts) {
    showText(label, shown);
  }
  if (const DataManager* registry = DataManager::instance.get()) {
    mat = registry->letterMaterial(letterIndex);
  }
  if (platform::SkinnedMeshRenderer* body = skm.get()) {
    body->setSharedMaterial(mat);
  }
  if (platform::MeshRenderer* second = mshr.get()) {
    second->setSharedMaterial(mat);
  }
  if (useSplat) {
    if (platform::Random::range(0, 100) > 60) {
      createStars();
    }
    createSplat();
  }
  updateDamage();
}

platform::Vec4 ShootManager::letterColour() const noexcept {
  // White when no material has been set, so an effect still gets a valid tint.
  return mat != nullptr ? mat->color : platform::Vec4(1.0f);
}

void ShootManager::createSplat() {
  playPooledEffect(poolKeys::kMergeSplat, transform().position() + kEffectOffset,
                   EffectTint::OwnAndFirstChild, letterColour());
}

void ShootManager::createStars() {
  const int draw = platform::Random::range(0, 100);
  const std::string_view key = draw <= 50 ? poolKeys::kStarBlast : poolKeys::kHeartBlast;
  playPooledEffect(key, transform().position() + kEffectOffset, EffectTint::Own, letterColour());
}

// Stores the result for later volleys instead of working it out per shot, so a change to the
// squad's bonus or minimum reaches the bullets only once this has run again. Without a squad the
// bonus is 0 and the fixed minimum applies.
void ShootManager::updateDamage() {
  const PlayerController* squad = PlayerController::instance.get();
  const std::int32_t bonus = squad != nullptr ? squad->damageBonus : 0;
  const std::int32_t minimum = squad != nullptr ? squad->minDamage : PlayerController::kMinDamage;
  damage = letterDamage(letterIndex, bonus, minimum);
}

void ShootManager::enableAnimator() {
  if (platform::Animator* player = animator.get()) {
    player->setEnabled(true);
  }
}

void ShootManager::playAnim(std::string_view name) {
  if (platform::Animator* player = animator.get()) {
    player->play(name);
  }
}

void ShootManager::amendIndex(std::int32_t amount, bool isMerge) {
  // Added in 64 bits so that a large step cannot overflow, then held in range: index 2 with -5
  // gives 0, and the largest index with +1 stays as it is.
  const std::int64_t raised = static_cast<std::int64_t>(letterIndex) + amount;
  letterIndex = static_cast<std::int32_t>(
      std::clamp<std::int64_t>(raised, 0, std::numeric_limits<std::int32_t>::max()));
  // Only an increase spins the shooter. A step of 0 or less leaves canShoot and canRotate as they
  // are and just refreshes the letter.
  if (amount >= 1) {
    canShoot = false;
    if (canRotate) {
      canRotate = false;
      // The lock is lifted by this delayed call, the hold on the fire by the tween's completion.
      // The two are separate: firing resumes at 0.15 s, and a new spin is possible from 0.2 s.
      platform::invoke(*this, "reanbleRotation", kSpinLockSeconds, &ShootManager::reanbleRotation);
      platform::tweenLocalRotation(object(), {0.0f, 360.0f, 0.0f}, kSpinSeconds,
                                   platform::RotateMode::FullTurns)
          .setRelative()
          .setEase(platform::Ease::Linear)
          .setId(object())
          .onComplete(*this, [](ShootManager& shooter) { shooter.canShoot = true; });
    } else {
      canShoot = true;  // a spin is under way: no second one, and no hold on the fire
    }
  }
  // Needs the new index in place, and plays the merge effects only for a merge; other changes,
  // such as a gate's, can pass false to go without them.
  createLetter(isMerge);
  enableAnimator();
}

void ShootManager::destroyRigidBody() {
  if (auto* body = getComponent<platform::Rigidbody>()) {
    body->destroy();
  }
}

// Makes the same full turn as a raised letter, but over 0.75 s and without touching canShoot or
// canRotate, so the shooter keeps firing while it turns.
void ShootManager::jump() {
  platform::tweenLocalRotation(object(), {0.0f, 360.0f, 0.0f}, kJumpSpinSeconds,
                               platform::RotateMode::FullTurns)
      .setRelative()
      .setEase(platform::Ease::Linear)
      .setId(object());
}

}  // namespace game
