#include "game/ui/UpgradeManager.h"

#include <cmath>
#include <limits>
#include <string>

#include "game/common/LabelText.h"
#include "game/flow/GameManager.h"
#include "game/flow/SavedProgress.h"
#include "game/squad/PlayerController.h"
#include "platform/core/Scene.h"
#include "platform/time/RoutineSystem.h"

namespace game {

static_assert(UpgradeManager::fireRateConst == progress::kFireRateUpgradeLevel);
static_assert(UpgradeManager::damageConst == progress::kDamageUpgradeLevel);
static_assert(UpgradeManager::damageUpgradedInLevel == progress::kDamageUpgradedInLevel);

namespace {

/// Levels without a damage purchase by button before the shop buys damage itself.
constexpr std::int32_t kAutomaticDamageAfter = 3;

/// A price in whole coins: base x growth^(level - 1), in single precision, rounded down.
std::int32_t moneyPrice(float base, float growth, std::int32_t level) noexcept {
  const float price = std::floor(base * std::pow(growth, static_cast<float>(level - 1)));
  using Limits = std::numeric_limits<std::int32_t>;
  if (!(price < 2147483648.0f)) {
    return Limits::max();  // beyond any balance: never bought
  }
  return price > -2147483648.0f ? static_cast<std::int32_t>(price) : Limits::min();
}

/// 5 ceil(sqrt(L)) + 3 gems for starting letter L.
std::int32_t gemPrice(std::int32_t level) noexcept {
  const float root = std::ceil(std::sqrt(static_cast<float>(level > 0 ? level : 0)));
  return 5 * static_cast<std::int32_t>(root) + 3;
}

platform::Vec4 greyOf(const platform::Vec4& colour) noexcept {
  const float g = 0.299f * colour.x + 0.587f * colour.y + 0.114f * colour.z;
  return {g, g, g, 1.0f};
}

/// Greys a card's pictures and labels and stops its button; the price keeps its colour.
void greyOut(const UpgradeManager::Images& images, const UpgradeManager::Label& levelText,
             const UpgradeManager::Label& nextLevelText, const UpgradeManager::Label& arrowText,
             const platform::Ref<platform::Button>& button) {
  for (const auto& image : images) {
    if (platform::UiImage* picture = image.get()) {
      picture->color = greyOf(picture->color);
    }
  }
  if (platform::Text* level = levelText.get()) {
    const platform::Vec4 grey = greyOf(level->color);
    level->setColor(grey);
    for (const auto* other : {&nextLevelText, &arrowText}) {
      if (platform::Text* text = other->get()) {
        text->setColor(grey);
      }
    }
  }
  if (platform::Button* buy = button.get()) {
    buy->interactable = false;
  }
}

}  // namespace

void UpgradeManager::describe(platform::TypeBuilder<UpgradeManager>& type) {
  type.field("gameManager", &UpgradeManager::gameManager).markRequired();
  type.field("fireRateUpgradeStep", &UpgradeManager::fireRateUpgradeStep);
  type.field("damageUpgradeStep", &UpgradeManager::damageUpgradeStep);
  type.field("fireRateLevelText", &UpgradeManager::fireRateLevelText);
  type.field("fireRateNextLevelText", &UpgradeManager::fireRateNextLevelText);
  type.field("fireRateUpgradeMoney", &UpgradeManager::fireRateUpgradeMoney);
  type.field("fireRateArrowText", &UpgradeManager::fireRateArrowText);
  type.field("fireRateImages", &UpgradeManager::fireRateImages);
  type.field("fireRateUpgradeButton", &UpgradeManager::fireRateUpgradeButton);
  type.field("damageLevelText", &UpgradeManager::damageLevelText);
  type.field("damageNextLevelText", &UpgradeManager::damageNextLevelText);
  type.field("damageUpgradeMoney", &UpgradeManager::damageUpgradeMoney);
  type.field("damageArrowText", &UpgradeManager::damageArrowText);
  type.field("damageImages", &UpgradeManager::damageImages);
  type.field("damageUpgradeButton", &UpgradeManager::damageUpgradeButton);
  type.field("index2048LevelText", &UpgradeManager::index2048LevelText);
  type.field("index2048NextLevelText", &UpgradeManager::index2048NextLevelText);
  type.field("index2048UpgradeMoney", &UpgradeManager::index2048UpgradeMoney);
  type.field("index2048ArrowText", &UpgradeManager::index2048ArrowText);
  type.field("index2048Images", &UpgradeManager::index2048Images);
  type.field("index2048UpgradeButton", &UpgradeManager::index2048UpgradeButton);
  type.field("fireRatePriceIncrementRate", &UpgradeManager::fireRatePriceIncrementRate);
  type.field("damagePriceIncrementRate", &UpgradeManager::damagePriceIncrementRate);
  type.field("fireRateBasePrice", &UpgradeManager::fireRateBasePrice);
  type.field("damageBasePrice", &UpgradeManager::damageBasePrice);
  type.field("mainPlayerTransform", &UpgradeManager::mainPlayerTransform);
  type.field("starsParticles", &UpgradeManager::starsParticles);
  type.operation("purchaseIndex2048Upgrade", &UpgradeManager::purchaseIndex2048Upgrade);
}

void UpgradeManager::onFirstRun() {
  fireRateUpgradeLevel = progress::readOrWriteDefaultFlushed(scene(), fireRateConst, 1);
  damageUpgradeLevel = progress::readOrWriteDefaultFlushed(scene(), damageConst, 1);
  platform::startRoutine(*this, "initUpgrades", initUpgrades());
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
  showNumber(fireRateLevelText, fireRateUpgradeLevel);
  showNumber(fireRateNextLevelText, fireRateUpgradeLevel + 1);
  fireRateUpgradePrice =
      moneyPrice(fireRateBasePrice, fireRatePriceIncrementRate, fireRateUpgradeLevel);
  showNumber(fireRateUpgradeMoney, fireRateUpgradePrice);
}

void UpgradeManager::initDamage() {
  showNumber(damageLevelText, damageUpgradeLevel);
  showNumber(damageNextLevelText, damageUpgradeLevel + 1);
  damageUpgradePrice = moneyPrice(damageBasePrice, damagePriceIncrementRate, damageUpgradeLevel);
  showNumber(damageUpgradeMoney, damageUpgradePrice);
}

void UpgradeManager::init2048Index() {
  index2048UpgradeLevel = progress::readOrDefault(scene(), progress::kLevelIndex, 0);
  showNumber(index2048LevelText, index2048UpgradeLevel);
  showNumber(index2048NextLevelText, index2048UpgradeLevel + 1);
  index2048UpgradePrice = gemPrice(index2048UpgradeLevel);
  showNumber(index2048UpgradeMoney, index2048UpgradePrice);
}

void UpgradeManager::applyInitialFireRateUpgrade() {
  PlayerController* squad = PlayerController::instance.get();
  if (squad == nullptr || fireRateUpgradeLevel < 2) {
    return;
  }
  squad->fireRate -= fireRateUpgradeStep * static_cast<float>(fireRateUpgradeLevel - 1);
  squad->updateFireRateInChildren();
}

void UpgradeManager::applyInitialDamageUpgrade() {
  PlayerController* squad = PlayerController::instance.get();
  if (squad == nullptr || damageUpgradeLevel < 2) {
    return;
  }
  squad->damageBonus += damageUpgradeStep * (damageUpgradeLevel - 1);
  squad->updateDamageInChildren();
}

void UpgradeManager::deactivateUpgradeButtons() {
  const PlayerController* squad = PlayerController::instance.get();
  if (squad == nullptr) {
    return;
  }
  if (squad->moneyValue < damageUpgradePrice) {
    deactivateDamageButton();
  }
  if (squad->moneyValue < fireRateUpgradePrice) {
    deactivateFirRateButton();
  }
}

void UpgradeManager::deactivateFirRateButton() {
  greyOut(fireRateImages, fireRateLevelText, fireRateNextLevelText, fireRateArrowText,
          fireRateUpgradeButton);
}

void UpgradeManager::deactivateDamageButton() {
  greyOut(damageImages, damageLevelText, damageNextLevelText, damageArrowText, damageUpgradeButton);
}

void UpgradeManager::deactivate2048Upgrade() {
  const PlayerController* squad = PlayerController::instance.get();
  if (squad == nullptr || squad->gemValue >= index2048UpgradePrice) {
    return;
  }
  greyOut(index2048Images, index2048LevelText, index2048NextLevelText, index2048ArrowText,
          index2048UpgradeButton);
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

void UpgradeManager::purchaseIndex2048Upgrade() {
  PlayerController* squad = PlayerController::instance.get();
  if (squad == nullptr) {
    return;
  }
  if (squad->gemValue < index2048UpgradePrice) {
    deactivate2048Upgrade();
    return;
  }
  squad->useGem(index2048UpgradePrice);
  throwStarsParticles();
  squad->increment2048Index();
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
  squad->useMoney(damageUpgradePrice);
  ++damageUpgradeLevel;
  progress::write(scene(), damageConst, damageUpgradeLevel, true);
  squad->damageBonus += damageUpgradeStep;
  squad->updateDamageInChildren();
}

void UpgradeManager::tryAutomaticDamageUpgrade() {
  const std::int64_t lastButtonLevel = progress::readOrDefault(scene(), damageUpgradedInLevel, 0);
  if (lastButtonLevel + kAutomaticDamageAfter >= currentLevel()) {
    return;
  }
  const PlayerController* squad = PlayerController::instance.get();
  // Before the cards are priced (price 0) the loop would never end: buy nothing then.
  while (squad != nullptr && damageUpgradePrice >= 1 && squad->moneyValue >= damageUpgradePrice) {
    internalPurchaseDamageUpgrade();
    initDamage();
  }
}

}  // namespace game
