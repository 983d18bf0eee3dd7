/*
 * Keeps the squad's shared stats, starting letter and wallet, and passes changes on to the
 * members, the labels and the saved progress. The first run loads the balances and the letter,
 * resets the stats to their starting values and only then sets up the members from them. After
 * that, stat changes update the shared value first and, for damage, fire rate and fire type, call
 * the matching update over the children. Wallet changes go through the balance in memory, then its
 * label, then the save, where a flush is either part of the write or a separate step.
 */
#include "game/squad/PlayerController.h"

#include <string>

#include "game/common/LabelText.h"
#include "game/common/Saturate.h"
#include "game/flow/GameManager.h"
#include "game/flow/SavedProgress.h"
#include "game/shooting/ShootManager.h"
#include "game/ui/UpgradeManager.h"
#include "game/ui/UpgradeRules.h"
#include "platform/core/Trace.h"
#include "platform/physics/Collider.h"
#include "platform/random/Random.h"
#include "platform/time/DelayedCalls.h"
#include "platform/time/RoutineSystem.h"

namespace game {

namespace {

constexpr std::int32_t kLetterGiftLevel = 28;
constexpr double kIndexEventDelay = 0.2;
constexpr std::int32_t kCountUpSteps = 3;
constexpr float kCountUpWaitMin = 0.05f;
constexpr float kCountUpWaitMax = 0.1f;
constexpr float kDistancePerGatePoint = 0.01f;
constexpr float kFireRatePerGatePoint = 0.005f;

/// The lower bound when below it, else the upper bound when above it.
float hold(float value, float lower, float upper) noexcept {
  if (value < lower) {
    return lower;
  }
  if (value > upper) {
    return upper;
  }
  return value;
}

}  // namespace

void PlayerController::describe(platform::TypeBuilder<PlayerController>& type) {
  type.field("gameManager", &PlayerController::gameManager).markRequired();
  type.field("minDamage", &PlayerController::minDamage);
  type.field("minDistance", &PlayerController::minDistance);
  type.field("maxDistance", &PlayerController::maxDistance);
  type.field("minFireRate", &PlayerController::minFireRate);
  type.field("maxFireRate", &PlayerController::maxFireRate);
  type.field("internalSpeed", &PlayerController::internalSpeed);
  type.field("moneyValueText", &PlayerController::moneyValueText).markRequired();
  type.field("gemValueText", &PlayerController::gemValueText).markRequired();
  type.field("moneyRewardForLevelCompletion", &PlayerController::moneyRewardForLevelCompletion);
  type.field("fallSpeed", &PlayerController::fallSpeed);
  type.field("damageBonus", &PlayerController::damageBonus);
  type.field("fireRate", &PlayerController::fireRate);
  type.field("distance", &PlayerController::distance);
  type.field("fireType", &PlayerController::fireType);
  type.field("letterIndex", &PlayerController::letterIndex);
  type.field("moneyValue", &PlayerController::moneyValue);
  type.field("gemValue", &PlayerController::gemValue);
  type.field("playFinishedLevel", &PlayerController::playFinishedLevel);
  type.field("finishLineCrossed", &PlayerController::finishLineCrossed);
  type.field("isJumping", &PlayerController::isJumping);
  type.field("finalJumpPos", &PlayerController::finalJumpPos);
  type.field("finalJumpStart", &PlayerController::finalJumpStart);
  type.check([](const PlayerController& squad, platform::DataCheck& faults) {
    // Contacts name the touching member as the parent of the member's collider.
    for (const platform::Object* member : squad.object().children()) {
      const std::string name = "\"" + member->name() + "\"";
      if (member->getComponent<ShootManager>() == nullptr) {
        faults.fail("members", "the squad member " + name + " needs a ShootManager");
      }
      // Contact handling takes the parent of the touching collider's object as the member. With
      // the collider on the member itself, that parent would be the player object.
      if (member->getComponent<platform::Collider>() != nullptr) {
        faults.fail("members", "the squad member " + name +
                                   " carries its collider itself: put it on a child of the member");
      }
    }
  });
}

void PlayerController::onCreate() {
  instance = this;
  // An event supplied by the scene is kept, so whatever already listens to it stays connected.
  if (indexUpdateEvent == nullptr) {
    indexUpdateEvent = std::make_shared<IndexUpdateEvent>();
  }
}

void PlayerController::onFirstRun() {
  finalJumpStart = false;
  finishLineCrossed = false;
  gameOver_ = false;
  isJumping = false;
  initMoney();
  damageBonus = 0;
  // The least fire rate is the longest wait, so the squad starts at its slowest fire and its
  // shortest range, whatever the scene data held in these two fields.
  fireRate = minFireRate;
  distance = minDistance;
  fireType = 1;
  // The letter has to be loaded before the members' letters are created, just as the fire rate is
  // set before it is handed down.
  initIndex();
  createLetterInChildren();
  updateFireRateInChildren();
  stopShooting();
  playAnimation("idle");
}

GameManager* PlayerController::levelController() const noexcept {
  GameManager* manager = gameManager.get();
  // The scene's own reference wins over the global one. Both may be empty, so callers must test
  // the result for null.
  return manager != nullptr ? manager : GameManager::instance.get();
}

void PlayerController::initMoney() {
  moneyValue = progress::readOrWriteDefault(scene(), progress::kMoney, 0);
  gemValue = progress::readOrWriteDefault(scene(), progress::kGem, 0);
  showNumber(moneyValueText, moneyValue);
  showNumber(gemValueText, gemValue);
}

void PlayerController::initIndex() {
  // The game never stores an index below 0: such a value counts as none bought.
  letterIndex =
      upgrades::letterLevel(progress::readOrWriteDefault(scene(), progress::kLevelIndex, 0));
  const GameManager* manager = levelController();
  // Needs both conditions: a player at level 28 or later who already owns a letter gets no gift,
  // and neither does one at level 27 with none.
  if (manager != nullptr && manager->level >= kLetterGiftLevel && letterIndex == 0) {
    // The first step comes before the shop has priced its cards, and costs no gems.
    if (UpgradeManager* shop = UpgradeManager::instance.get()) {
      shop->giveFirstIndex2048Upgrade();
    }
  }
  if (letterIndex > 0) {
    // The delayed call reads letterIndex when it fires, so the event carries the letter of that
    // moment rather than the one loaded here.
    platform::invoke(*this, "triggerIndexUpdateEvent", kIndexEventDelay,
                     &PlayerController::triggerIndexUpdateEvent);
  }
}

void PlayerController::increment2048Index() {
  // At the largest 32-bit value the index stays put instead of wrapping to a negative one.
  letterIndex = saturatingAdd(letterIndex, 1);
  progress::write(scene(), progress::kLevelIndex, letterIndex, true);
  // Only the lead member is redrawn here; the event then tells its listeners about the new letter.
  updateValue(letterIndex);
  triggerIndexUpdateEvent();
}

void PlayerController::triggerIndexUpdateEvent() {
  if (indexUpdateEvent != nullptr) {
    indexUpdateEvent->invoke(letterIndex);
  }
}

void PlayerController::updateValue(std::int32_t level) {
  platform::Object* lead = object().child(0);
  // An empty squad, or a first child without a ShootManager, leaves nothing to redraw. The index
  // is set before createLetter so that the redraw can use it.
  if (ShootManager* shooter = lead != nullptr ? lead->getComponent<ShootManager>() : nullptr) {
    shooter->letterIndex = level;
    shooter->createLetter(false);
  }
}

void PlayerController::addMoney(std::int32_t amount) {
  platform::startRoutine(*this, "addMoneyCo", addMoneyCo(amount));
}

platform::Routine PlayerController::addMoneyCo(std::int32_t amount) {
  // Several count-ups may run at once: each adds its own parts to the common
  // balance between waits, and each writes the total of its moment at its end.
  std::int32_t step = 0;
  // An amount of 100 splits into 34, 33 and 33, so a balance of 50 is shown as 84, 117 and 150.
  // Each part can be spent as soon as it is added.
  for (const std::int32_t part : DistributeInteger(amount, kCountUpSteps)) {
    co_await platform::wait(
        static_cast<double>(platform::Random::range(kCountUpWaitMin, kCountUpWaitMax)));
    moneyValue = saturatingAdd(moneyValue, part);  // a full wallet stays full
    showNumber(moneyValueText, moneyValue);
    platform::trace("moneyStep", {{"step", step++}, {"part", part}, {"money", moneyValue}});
  }
  // Writes the live balance, not the starting balance plus the amount, so money spent during the
  // waits is not given back.
  progress::write(scene(), progress::kMoney, moneyValue, true);
}

void PlayerController::addGem(std::int32_t amount) {
  // Gems arrive in one step, without a count-up, and are saved and flushed at once.
  gemValue = saturatingAdd(gemValue, amount);
  showNumber(gemValueText, gemValue);
  progress::write(scene(), progress::kGem, gemValue, true);
}

void PlayerController::useMoney(std::int32_t amount) {
  // A refused payment changes nothing, so there is nothing to flush.
  if (takeMoney(amount)) {
    progress::flush(scene());
  }
}

void PlayerController::useGem(std::int32_t amount) {
  if (takeGem(amount)) {
    progress::flush(scene());
  }
}

bool PlayerController::takeMoney(std::int32_t amount) {
  // A negative amount would be a gift, and could overflow the balance.
  if (amount < 0 || moneyValue < amount) {
    return false;
  }
  // The test above keeps the balance from going below 0; an amount equal to the balance is
  // accepted and leaves exactly 0.
  moneyValue -= amount;
  showNumber(moneyValueText, moneyValue);
  progress::write(scene(), progress::kMoney, moneyValue, false);
  return true;
}

bool PlayerController::takeGem(std::int32_t amount) {
  // Refuses negative amounts for the same reason as takeMoney: subtracting one would add gems.
  if (amount < 0 || gemValue < amount) {
    return false;
  }
  gemValue -= amount;
  showNumber(gemValueText, gemValue);
  progress::write(scene(), progress::kGem, gemValue, false);
  return true;
}

void PlayerController::upgradeDamage(std::int32_t amount) {
  damageBonus = saturatingAdd(damageBonus, amount);
  updateDamageInChildren();
}

void PlayerController::upgradeFireRate(float amount) {
  // The rate is a wait between volleys, so a positive amount speeds up the fire: 0.5 less 0.05
  // gives 0.45.
  fireRate -= amount;
  updateFireRateInChildren();
}

void PlayerController::updateDamage(std::int32_t appendAmount) {
  damageBonus = saturatingAdd(damageBonus, appendAmount);
  updateDamageInChildren();
}

void PlayerController::updateDistance(std::int32_t amount) {
  // From 0.35, an amount of 10 gives 0.45, while 50 would give 0.85 and is held at the default
  // limit of 0.75. The new range is not pushed to the members here, unlike the other stats.
  distance =
      hold(distance + static_cast<float>(amount) * kDistancePerGatePoint, minDistance, maxDistance);
}

void PlayerController::updateFireRate(std::int32_t appendAmount) {
  // The bounds look swapped but are not: maxFireRate is the shorter wait and so the lower bound.
  // With the defaults, 20 points take 0.5 down to 0.4, and 100 points would reach 0 but stop at
  // 0.1.
  fireRate = hold(fireRate - static_cast<float>(appendAmount) * kFireRatePerGatePoint, maxFireRate,
                  minFireRate);
  updateFireRateInChildren();
}

void PlayerController::updateFireType(std::int32_t type) {
  // The new type replaces the old one instead of adding to it, so passing the same gate type twice
  // changes nothing further.
  fireType = type;
  updateFireTypeInChildren();
}

}  // namespace game
