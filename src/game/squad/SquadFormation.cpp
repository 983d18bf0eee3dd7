// The operations of PlayerController that change who is in the squad: merging, punching away,
// knock-outs.

#include <algorithm>
#include <string>

#include "game/common/PooledEffect.h"
#include "game/common/Tags.h"
#include "game/shooting/ShootManager.h"
#include "game/squad/PlayerController.h"
#include "game/targets/BlockSetup.h"
#include "game/targets/DestroyAtCollision.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/core/Trace.h"
#include "platform/random/Random.h"
#include "platform/time/RoutineSystem.h"
#include "platform/tween/Tweens.h"

namespace game {

using platform::Object;
using platform::Vec3;

namespace {

// A split copy slides this far ahead along its parent's z, into the squad's path.
constexpr float kCopySlide = 3.25f;
constexpr float kCopySlideSeconds = 0.75f;
// The copy can be met again after this long.
constexpr float kCopyColliderDelay = 0.3f;
constexpr float kPunchSpinSeconds = 1.0f;
constexpr float kPunchSideMin = 0.75f;
constexpr float kPunchSideMax = 1.5f;
constexpr float kPunchUpMin = 0.75f;
constexpr float kPunchUpMax = 1.25f;
constexpr float kPunchAheadMin = 0.25f;
constexpr float kPunchAheadMax = 1.0f;
constexpr float kPunchHeightMin = 0.5f;
constexpr float kPunchHeightMax = 0.75f;
constexpr float kPunchSeconds = 1.15f;
// A merge moves the newcomer into the lead in half the merge time base, and
// the newcomer goes a little after it has been hidden.
constexpr float kMergeShare = 0.5f;
constexpr double kMergeRemovalMargin = 0.1;
// A knocked-out member hops back one unit and is gone 5 s later.
constexpr Vec3 kKnockOutHop{0.0f, 0.0f, -1.0f};
constexpr float kKnockOutHeight = 0.35f;
constexpr float kKnockOutSeconds = 0.35f;
constexpr double kKnockedOutLifetime = 5.0;

float wholeAngle() {
  return static_cast<float>(platform::Random::range(0, 360));
}

}  // namespace

void PlayerController::addNewChild(Object& newKid, Object& oldKid) {
  if (&newKid == &object() || object().isAncestorOf(newKid)) {
    return;  // a newcomer already on its way into the lead, or a member
  }
  ShootManager* newcomer = newKid.getComponent<ShootManager>();
  const ShootManager* touching = oldKid.getComponent<ShootManager>();
  if (newcomer == nullptr || touching == nullptr) {
    return;
  }
  if (newcomer->letterIndex == touching->letterIndex) {
    platform::startRoutine(*this, "mergeLetters", mergeLetters(newKid));
    playAnimation("run");
    updateFireTypeInChildren();
    updateFireRateInChildren();
    return;
  }
  if (newcomer->letterIndex >= 1) {
    leaveSplitCopy(newKid);
    platform::trace("punchedAway", {{"shooter", std::string_view(newKid.name())},
                                    {"copyLetterIndex", newcomer->letterIndex}});
  } else {
    platform::trace("punchedAway", {{"shooter", std::string_view(newKid.name())}});
  }
  punchAway(newKid);
}

void PlayerController::leaveSplitCopy(Object& newKid) {
  auto& newcomer = *newKid.getComponent<ShootManager>();
  newcomer.letterIndex -= 1;
  newcomer.createLetter(false);
  // Disabled, the copy's set-up never runs: it keeps the lowered letter and
  // does not follow the starting letter.
  if (BlockSetup* setup = newKid.getComponent<BlockSetup>()) {
    setup->setEnabled(false);
  }
  // The newcomer's body goes at the end of this frame; the copy keeps its own,
  // with gravity and collider off as the contact left them.
  Object& copy = makeSplitCopy(newKid);
  if (auto* contact = copy.getComponent<DestroyAtCollision>()) {
    contact->activateColliderDelayed(kCopyColliderDelay);
  }
  platform::tweenLocalPositionZ(copy, copy.transform().localPosition().z + kCopySlide,
                                kCopySlideSeconds)
      .setId(copy);
}

void PlayerController::prepareSplitCopies(const Object& track) {
  std::vector<BlockSetup*> setups;
  track.getComponentsInChildren(setups, true);
  const Object* loose = nullptr;
  std::size_t looseCount = 0;
  for (const BlockSetup* setup : setups) {
    if (setup->object().compareTag(tags::kShooter) &&
        setup->getComponent<ShootManager>() != nullptr) {
      loose = loose != nullptr ? loose : &setup->object();
      ++looseCount;
    }
  }
  if (loose == nullptr) {
    return;
  }
  const std::size_t ahead = std::max(kSplitCopiesAhead, kSplitCopiesPerLoose * looseCount);
  // Made inactive within one batch, so that no creation call runs before a
  // copy is used: it then first runs as a fresh copy would.
  platform::Scene::Batch batch(scene());
  splitCopies_.reserve(ahead);
  for (std::size_t i = splitCopies_.size(); i < ahead; ++i) {
    Object& copy = scene().instantiate(*loose);
    copy.setActive(false);
    if (BlockSetup* setup = copy.getComponent<BlockSetup>()) {
      setup->setEnabled(false);
    }
    if (ShootManager* shooter = copy.getComponent<ShootManager>()) {
      // Its first run lists its turrets: room for the most a shooting type has.
      shooter->activePlayerTurrets.reserve(
          std::max({shooter->singleShotTurrets.size(), shooter->dualShotTurrets.size(),
                    shooter->tripleShotTurrets.size()}));
    }
    splitCopies_.emplace_back(copy);
  }
}

Object& PlayerController::makeSplitCopy(Object& newKid) {
  const platform::Transform& from = newKid.transform();
  while (splitCopiesUsed_ < splitCopies_.size()) {
    Object* ready = splitCopies_[splitCopiesUsed_++].get();
    auto* shooter = ready != nullptr ? ready->getComponent<ShootManager>() : nullptr;
    if (shooter == nullptr) {
      continue;
    }
    // What a copy of the newcomer would have: its name, placement and letter,
    // the set-up off, and gravity and collider off as the contact left them.
    ready->setName(newKid.name());
    ready->setParent(newKid.parent(), false);
    ready->transform().setLocal(from.localPosition(), from.localRotation(), from.localScale());
    shooter->letterIndex = newKid.getComponent<ShootManager>()->letterIndex;
    shooter->createLetter(false);
    if (BlockSetup* setup = ready->getComponent<BlockSetup>()) {
      setup->setEnabled(false);
    }
    if (auto* contact = ready->getComponent<DestroyAtCollision>()) {
      contact->deactivateCollider();
    }
    ready->setActive(true);
    return *ready;
  }
  return scene().instantiate(newKid, from.position(), from.rotation(), newKid.parent());
}

void PlayerController::punchAway(Object& newKid) {
  playPooledEffect(poolKeys::kPunchParticle, newKid.transform().position());
  const float a = wholeAngle();
  const float b = wholeAngle();
  const float c = wholeAngle();
  platform::tweenRotation(newKid, {a, b, c}, kPunchSpinSeconds).setId(newKid);
  // The newcomer flies off on the player's side of the track's centre line.
  float side = platform::Random::range(kPunchSideMin, kPunchSideMax);
  if (transform().position().x < 0.0f) {
    side = -side;
  }
  const float up = platform::Random::range(kPunchUpMin, kPunchUpMax);
  const float ahead = platform::Random::range(kPunchAheadMin, kPunchAheadMax);
  const float height = platform::Random::range(kPunchHeightMin, kPunchHeightMax);
  const Vec3 end = newKid.transform().position() + Vec3(side, up, ahead);
  platform::tweenJump(newKid, end, height, 1, kPunchSeconds)
      .setId(newKid)
      .onComplete([kid = platform::Ref<Object>(newKid)] {
        if (Object* flying = kid.get()) {
          flying->destroy();
        }
      });
  if (ShootManager* newcomer = newKid.getComponent<ShootManager>()) {
    newcomer->playAnim("run");
  }
}

platform::Routine PlayerController::mergeLetters(platform::Ref<Object> newKid) {
  co_await platform::nextFrame();
  Object* kid = newKid.get();
  if (kid == nullptr) {
    co_return;
  }
  Object* lead = object().child(0);
  if (lead == nullptr) {
    kid->destroy();  // the squad is gone: there is nothing left to merge into
    co_return;
  }
  const platform::Ref<Object> leadRef(*lead);
  const float moveSeconds = internalSpeed * kMergeShare;
  kid->setParent(lead, true);
  platform::tweenLocalPosition(*kid, Vec3(0.0f), moveSeconds).setId(*kid);
  if (ShootManager* absorbed = kid->getComponent<ShootManager>()) {
    absorbed->destroy();
  }
  kid->destroy(static_cast<double>(moveSeconds) + kMergeRemovalMargin);
  co_await platform::wait(static_cast<double>(moveSeconds));
  if (Object* hidden = newKid.get()) {
    hidden->setActive(false);
  }
  Object* leader = leadRef.get();
  ShootManager* raised = leader != nullptr ? leader->getComponent<ShootManager>() : nullptr;
  if (raised == nullptr) {
    co_return;
  }
  raised->amendIndex(1, true);
  platform::trace("merge", {{"member", std::string_view(leader->name())},
                            {"letterIndex", raised->letterIndex}});
}

void PlayerController::deleteShooter(Object& sht, std::string_view by) {
  Object* member = nullptr;
  for (Object* child : object().children()) {
    if (child == &sht) {
      member = child;
      break;
    }
  }
  if (member != nullptr) {
    member->setParent(nullptr, true);  // it stays behind as the squad runs on
    if (ShootManager* shooter = member->getComponent<ShootManager>()) {
      shooter->playAnim("idle");
      shooter->setEnabled(false);
    }
    platform::tweenJump(*member, member->transform().position() + kKnockOutHop, kKnockOutHeight, 1,
                        kKnockOutSeconds)
        .setId(*member);
    if (!playFinishedLevel) {
      member->destroy(kKnockedOutLifetime);
    }
    platform::trace("knockOut", {{"member", std::string_view(member->name())},
                                 {"by", by},
                                 {"left", static_cast<std::int64_t>(object().childCount())}});
  }
  checkGameOver();
}

}  // namespace game
