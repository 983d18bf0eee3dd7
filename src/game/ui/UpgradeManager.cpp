#include "game/ui/UpgradeManager.h"

#include "game/flow/GameManager.h"
#include "game/flow/SavedProgress.h"
#include "game/squad/PlayerController.h"
#include "game/ui/UpgradeRules.h"
#include "platform/core/Scene.h"
#include "platform/core/Trace.h"
#include "platform/time/RoutineSystem.h"

namespace game {

static_assert(UpgradeManager::fireRateConst == progress::kFireRateUpgradeLevel);
static_assert(UpgradeManager::damageConst == progress::kDamageUpgradeLevel);
static_assert(UpgradeManager::damageUpgradedInLevel == progress::kDamageUpgradedInLevel);

namespace {

/// Levels without a damage purchase by button before the shop buys damage itself.
constexpr std::int32_t kAutomaticDamageAfter = 3;

void tracePurchase(std::string_view card, std::int32_t level, std::int32_t price,
                   std::int32_t balance) {
  platform::trace("purchase",
                  {{"card", card}, {"level", level}, {"price", price}, {"balance", balance}});
}

}  // namespace

void UpgradeManager::describe(platform::TypeBuilder<UpgradeManager>& type) {
  type.field("gameManager", &UpgradeManager::gameManager).markRequired();
  type.field("fireRateUpgradeStep", &UpgradeManager::fireRateUpgradeStep);
  type.field("damageUpgradeStep", &UpgradeManager::damageUpgradeStep);
  type.field("fireRateLevelText", &UpgradeManager::fireRateLevelText).markRequired();
  type.field("fireRateNextLevelText", &UpgradeManager::fireRateNextLevelText).markRequired();
  type.field("fireRateUpgradeMoney", &UpgradeManager::fireRateUpgradeMoney).markRequired();
  type.field("fireRateArrowText", &UpgradeManager::fireRateArrowText);
  type.field("fireRateImages", &UpgradeManager::fireRateImages);
  type.field("fireRateUpgradeButton", &UpgradeManager::fireRateUpgradeButton).markRequired();
  type.field("damageLevelText", &UpgradeManager::damageLevelText).markRequired();
  type.field("damageNextLevelText", &UpgradeManager::damageNextLevelText).markRequired();
  type.field("damageUpgradeMoney", &UpgradeManager::damageUpgradeMoney).markRequired();
  type.field("damageArrowText", &UpgradeManager::damageArrowText);
  type.field("damageImages", &UpgradeManager::damageImages);
  type.field("damageUpgradeButton", &UpgradeManager::damageUpgradeButton).markRequired();
  type.field("index2048LevelText", &UpgradeManager::index2048LevelText).markRequired();
  type.field("index2048NextLevelText", &UpgradeManager::index2048NextLevelText).markRequired();
  type.field("index2048UpgradeMoney", &UpgradeManager::index2048UpgradeMoney).markRequired();
  type.field("index2048ArrowText", &UpgradeManager::index2048ArrowText);
  type.field("index2048Images", &UpgradeManager::index2048Images);
  type.field("index2048UpgradeButton", &UpgradeManager::index2048UpgradeButton).markRequired();
  type.field("fireRatePriceIncrementRate", &UpgradeManager::fireRatePriceIncrementRate);
  type.field("damagePriceIncrementRate", &UpgradeManager::damagePriceIncrementRate);
  type.field("fireRateBasePrice", &UpgradeManager::fireRateBasePrice);
  type.field("damageBasePrice", &UpgradeManager::damageBasePrice);
  type.field("mainPlayerTransform", &UpgradeManager::mainPlayerTransform).markRequired();
  type.field("starsParticles", &UpgradeManager::starsParticles).markRequired();
  type.operation("purchaseFireRateUpgrade", &UpgradeManager::purchaseFireRateUpgrade);
  type.operation("purchaseDamageUpgrade", &UpgradeManager::purchaseDamageUpgrade);
  type.operation("purchaseIndex2048Upgrade", &UpgradeManager::purchaseIndex2048Upgrade);
}

UpgradeCard UpgradeManager::fireRateCard() const noexcept {
  return {fireRateLevelText, fireRateNextLevelText, fireRateUpgradeMoney,
          fireRateArrowText, fireRateImages,        fireRateUpgradeButton};
}

UpgradeCard UpgradeManager::damageCard() const noexcept {
  return {damageLevelText, damageNextLevelText, damageUpgradeMoney,
          damageArrowText, damageImages,        damageUpgradeButton};
}

UpgradeCard UpgradeManager::index2048Card() const noexcept {
  return {index2048LevelText, index2048NextLevelText, index2048UpgradeMoney,
          index2048ArrowText, index2048Images,        index2048UpgradeButton};
}

std::int32_t UpgradeManager::getDamageUpgradeValue() const noexcept {
  return upgrades::damageBonus(damageUpgradeStep, damageUpgradeLevel);
}

void UpgradeManager::onFirstRun() {
  // A level below 1 was never written by the game: it counts as none bought.
  fireRateUpgradeLevel =
      upgrades::boughtLevel(progress::readOrWriteDefaultFlushed(scene(), fireRateConst, 1));
  damageUpgradeLevel =
      upgrades::boughtLevel(progress::readOrWriteDefaultFlushed(scene(), damageConst, 1));
  showCards();
  platform::startRoutine(*this, "initUpgrades", initUpgrades());
}

void UpgradeManager::onLateFrame() {
  if (firstFrameGreyed_) {
    return;
  }
  firstFrameGreyed_ = true;
  // The prices the cards show; the routine greys again three frames on, at the
  // prices it set, what a purchase since has made unaffordable.
  greyOutUnaffordable(nextFireRatePrice(), nextDamagePrice(),
                      upgrades::letterPrice(storedLetterLevel()));
}

void UpgradeManager::showCards() const {
  // What the cards will say once the shop is priced a frame from now, so that
  // the first frame drawn shows no price of 0 or a level from the scene file.
  fireRateCard().show(fireRateUpgradeLevel, nextFireRatePrice());
  damageCard().show(damageUpgradeLevel, nextDamagePrice());
  const std::int32_t letter = storedLetterLevel();
  index2048Card().show(letter, upgrades::letterPrice(letter));
}

std::int32_t UpgradeManager::nextFireRatePrice() const noexcept {
  return upgrades::moneyPrice(fireRateBasePrice, fireRatePriceIncrementRate, fireRateUpgradeLevel);
}

std::int32_t UpgradeManager::nextDamagePrice() const noexcept {
  return upgrades::moneyPrice(damageBasePrice, damagePriceIncrementRate, damageUpgradeLevel);
}

std::int32_t UpgradeManager::storedLetterLevel() const {
  return upgrades::letterLevel(progress::readOrDefault(scene(), progress::kLevelIndex, 0));
}

platform::Routine UpgradeManager::initUpgrades() {
  // The squad resets its stats when it first runs, in the same frame as this
  // shop; the bought levels are applied two frames later, on top of them.
  co_await platform::nextFrame();
  initDamage();
  initFireRate();
  init2048Index();
  co_await platform::nextFrame();
  applyInitialFireRateUpgrade();
  applyInitialDamageUpgrade();
  co_await platform::nextFrame();
  deactivateUpgradeButtons();
  deactivate2048Upgrade();
}

std::int32_t UpgradeManager::currentLevel() const noexcept {
  const GameManager* manager = gameManager.get();
  if (manager == nullptr) {
    manager = GameManager::instance.get();
  }
  return manager != nullptr ? manager->level : 1;
}

void UpgradeManager::initFireRate() {
  fireRateUpgradePrice = nextFireRatePrice();
  fireRateCard().show(fireRateUpgradeLevel, fireRateUpgradePrice);
}

void UpgradeManager::initDamage() {
  damageUpgradePrice = nextDamagePrice();
  damageCard().show(damageUpgradeLevel, damageUpgradePrice);
}

void UpgradeManager::init2048Index() {
  index2048UpgradeLevel = storedLetterLevel();
  index2048UpgradePrice = upgrades::letterPrice(index2048UpgradeLevel);
  index2048Priced_ = true;
  index2048Card().show(index2048UpgradeLevel, index2048UpgradePrice);
}

void UpgradeManager::applyInitialFireRateUpgrade() {
  PlayerController* squad = PlayerController::instance.get();
  if (squad == nullptr || fireRateUpgradeLevel < 2) {
    return;
  }
  squad->upgradeFireRate(upgrades::fireRateCut(fireRateUpgradeStep, fireRateUpgradeLevel));
}

void UpgradeManager::applyInitialDamageUpgrade() {
  PlayerController* squad = PlayerController::instance.get();
  if (squad == nullptr || damageUpgradeLevel < 2) {
    return;
  }
  squad->upgradeDamage(getDamageUpgradeValue());
}

void UpgradeManager::deactivateUpgradeButtons() {
  const PlayerController* squad = PlayerController::instance.get();
  if (squad == nullptr) {
    return;
  }
  if (!upgrades::affordable(squad->moneyValue, damageUpgradePrice)) {
    deactivateDamageButton();
  }
  if (!upgrades::affordable(squad->moneyValue, fireRateUpgradePrice)) {
    deactivateFirRateButton();
  }
}

void UpgradeManager::greyOutUnaffordable(std::int32_t fireRate, std::int32_t damage,
                                         std::int32_t letter) {
  const PlayerController* squad = PlayerController::instance.get();
  if (squad == nullptr) {
    return;
  }
  if (!upgrades::affordable(squad->moneyValue, fireRate)) {
    deactivateFirRateButton();
  }
  if (!upgrades::affordable(squad->moneyValue, damage)) {
    deactivateDamageButton();
  }
  if (!upgrades::affordable(squad->gemValue, letter)) {
    deactivate2048Button();
  }
}

void UpgradeManager::deactivateFirRateButton() {
  if (!fireRateGreyed_) {
    fireRateGreyed_ = true;
    fireRateCard().greyOut();
  }
}

void UpgradeManager::deactivateDamageButton() {
  if (!damageGreyed_) {
    damageGreyed_ = true;
    damageCard().greyOut();
  }
}

void UpgradeManager::deactivate2048Button() {
  if (!index2048Greyed_) {
    index2048Greyed_ = true;
    index2048Card().greyOut();
  }
}

void UpgradeManager::deactivate2048Upgrade() {
  const PlayerController* squad = PlayerController::instance.get();
  if (squad != nullptr && !upgrades::affordable(squad->gemValue, index2048UpgradePrice)) {
    deactivate2048Button();
  }
}

void UpgradeManager::throwStarsParticles() {
  const platform::Object* effect = starsParticles.get();
  const platform::Object* player = mainPlayerTransform.get();
  if (effect == nullptr || player == nullptr) {
    return;
  }
  platform::Object& stars = scene().instantiate(*effect);
  stars.transform().setPosition(player->transform().position());
}

void UpgradeManager::purchaseFireRateUpgrade() {
  PlayerController* squad = PlayerController::instance.get();
  if (squad == nullptr) {
    return;
  }
  // Unpriced (price 0, the first frame of a level) is not free. A second tap
  // before the card's refresh pays the old price, so the top level is tested
  // itself: its own price may not be on the card yet.
  if (fireRateUpgradePrice < 1 || fireRateUpgradeLevel >= upgrades::kTopLevel ||
      !upgrades::affordable(squad->moneyValue, fireRateUpgradePrice)) {
    deactivateUpgradeButtons();
    return;
  }
  throwStarsParticles();
  squad->takeMoney(fireRateUpgradePrice);
  ++fireRateUpgradeLevel;
  progress::write(scene(), fireRateConst, fireRateUpgradeLevel, true);
  squad->upgradeFireRate(fireRateUpgradeStep);
  tracePurchase("fireRate", fireRateUpgradeLevel, fireRateUpgradePrice, squad->moneyValue);
  platform::startRoutine(*this, "resetFireRateUpgrades", resetFireRateUpgrades());
}

platform::Routine UpgradeManager::resetFireRateUpgrades() {
  deactivateUpgradeButtons();  // still compares with the price just paid
  co_await platform::nextFrame();
  initFireRate();
}

void UpgradeManager::purchaseDamageUpgrade() {
  const PlayerController* squad = PlayerController::instance.get();
  if (squad == nullptr) {
    return;
  }
  if (damageUpgradePrice < 1 || damageUpgradeLevel >= upgrades::kTopLevel ||
      !upgrades::affordable(squad->moneyValue, damageUpgradePrice)) {
    deactivateUpgradeButtons();
    return;
  }
  throwStarsParticles();
  internalPurchaseDamageUpgrade();
  // The level of the purchase is saved with it, so that a kill right after the
  // purchase cannot let the automatic upgrade act earlier than it should.
  progress::write(scene(), damageUpgradedInLevel, currentLevel(), true);
  tracePurchase("damage", damageUpgradeLevel, damageUpgradePrice, squad->moneyValue);
  platform::startRoutine(*this, "resetDamageUpgrades", resetDamageUpgrades());
}

platform::Routine UpgradeManager::resetDamageUpgrades() {
  deactivateUpgradeButtons();
  co_await platform::nextFrame();
  initDamage();
}

void UpgradeManager::purchaseIndex2048Upgrade() {
  // Unpriced (the first frames of a level) is not free: only the squad's gift
  // of a first letter is.
  if (index2048Priced_) {
    buyIndex2048Upgrade(index2048UpgradePrice);
  }
}

void UpgradeManager::giveFirstIndex2048Upgrade() {
  buyIndex2048Upgrade(0);
}

void UpgradeManager::buyIndex2048Upgrade(std::int32_t price) {
  PlayerController* squad = PlayerController::instance.get();
  if (squad == nullptr) {
    return;
  }
  if (!upgrades::affordable(squad->gemValue, price) || squad->letterIndex >= upgrades::kTopLevel) {
    deactivate2048Upgrade();
    return;
  }
  squad->takeGem(price);
  throwStarsParticles();
  // Writes the new letter and flushes, the gems spent with it; the lead member
  // and the index update event's listeners take the new letter at once.
  squad->increment2048Index();
  tracePurchase("index2048", squad->letterIndex, price, squad->gemValue);
  platform::startRoutine(*this, "resetIndex2048Upgrades", resetIndex2048Upgrades());
}

platform::Routine UpgradeManager::resetIndex2048Upgrades() {
  deactivate2048Upgrade();  // still compares with the price just paid
  co_await platform::nextFrame();
  init2048Index();
}

void UpgradeManager::internalPurchaseDamageUpgrade() {
  PlayerController* squad = PlayerController::instance.get();
  if (squad == nullptr) {
    return;
  }
  squad->takeMoney(damageUpgradePrice);
  ++damageUpgradeLevel;  // below the top level: every caller tests it
  progress::write(scene(), damageConst, damageUpgradeLevel, false);
  squad->upgradeDamage(damageUpgradeStep);
}

void UpgradeManager::tryAutomaticDamageUpgrade() {
  const std::int64_t lastButtonLevel = progress::readOrDefault(scene(), damageUpgradedInLevel, 0);
  if (lastButtonLevel + kAutomaticDamageAfter >= currentLevel()) {
    return;
  }
  const PlayerController* squad = PlayerController::instance.get();
  bool bought = false;
  // Before the cards are priced (price 0) the loop would never end: buy nothing then.
  while (squad != nullptr && damageUpgradePrice >= 1 && damageUpgradeLevel < upgrades::kTopLevel &&
         upgrades::affordable(squad->moneyValue, damageUpgradePrice)) {
    const std::int32_t price = damageUpgradePrice;
    internalPurchaseDamageUpgrade();
    initDamage();
    bought = true;
    platform::trace(
        "automaticDamageUpgrade",
        {{"level", damageUpgradeLevel}, {"price", price}, {"balance", squad->moneyValue}});
  }
  if (bought) {
    progress::flush(scene());  // every level bought and every coin paid, at once
  }
}

}  // namespace game
