#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "game/ui/UpgradeCard.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/time/Routine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"

namespace game {

class GameManager;

/// The upgrade shop: fire rate and damage for money, a higher starting letter
/// for gems. It loads the bought levels, prices its three cards, applies the
/// bought levels to the squad at every load and greys out what the player
/// cannot afford. A purchase takes effect on the squad at once, shows the
/// stars effect at the player and is durable when the call returns: the price
/// paid and the level bought are saved in one flush. When a run starts after
/// more than three levels without a damage purchase by button, the shop spends
/// the money on damage by itself.
///
/// The prices and steps come from the scene (the game scene's economy is
/// described beside its numbers in the README). Levels read from the store are
/// taken as UpgradeRules.h says, so that no stored value overflows a price or
/// makes an upgrade free.
class UpgradeManager final : public platform::Behaviour {
  SR_COMPONENT(UpgradeManager, platform::Behaviour)

 public:
  /// The store keys of the two money upgrades and of the last level with a
  /// damage purchase by button.
  static constexpr std::string_view fireRateConst = "FireRateUpgradeLevel";
  static constexpr std::string_view damageConst = "DamageUpgradeLevel";
  static constexpr std::string_view damageUpgradedInLevel = "damageUpgradedInLevel";

  /// The shop of the current scene.
  static inline platform::Ref<UpgradeManager> instance;

  using Label = platform::Ref<platform::Text>;
  using Images = std::vector<platform::Ref<platform::UiImage>>;

  // Scene data.
  platform::Ref<GameManager> gameManager;
  /// Seconds taken off the squad's interval per fire-rate level.
  float fireRateUpgradeStep = 0.0f;
  /// Damage added per damage level.
  std::int32_t damageUpgradeStep = 0;
  Label fireRateLevelText, fireRateNextLevelText, fireRateUpgradeMoney, fireRateArrowText;
  Images fireRateImages;
  platform::Ref<platform::Button> fireRateUpgradeButton;
  Label damageLevelText, damageNextLevelText, damageUpgradeMoney, damageArrowText;
  Images damageImages;
  platform::Ref<platform::Button> damageUpgradeButton;
  Label index2048LevelText, index2048NextLevelText, index2048UpgradeMoney, index2048ArrowText;
  Images index2048Images;
  platform::Ref<platform::Button> index2048UpgradeButton;
  /// Price growth per level, and the price at level 1.
  float fireRatePriceIncrementRate = 0.0f;
  float damagePriceIncrementRate = 0.0f;
  float fireRateBasePrice = 0.0f;
  float damageBasePrice = 0.0f;
  /// Where the purchase effect appears, and the effect (a template).
  platform::Ref<platform::Object> mainPlayerTransform;
  platform::Ref<platform::Object> starsParticles;

  static void describe(platform::TypeBuilder<UpgradeManager>& type);

  /// Buys one fire-rate level with money (the fire-rate card's button).
  void purchaseFireRateUpgrade();
  /// Buys one damage level with money (the damage card's button) and notes
  /// the level it was bought in.
  void purchaseDamageUpgrade();
  /// Buys one step of the starting letter with gems (the starting-letter
  /// card's button); nothing before the card is priced.
  void purchaseIndex2048Upgrade();
  /// The first starting letter for no gems, as a purchase at price 0: the
  /// squad's gift at its first run from level 28 on, when it has none.
  void giveFirstIndex2048Upgrade();
  /// At the start of a run, after more than three levels without a damage
  /// purchase by button: spends as much money as it can on damage levels.
  void tryAutomaticDamageUpgrade();
  /// The damage bonus the bought damage levels give, held within 32 bits.
  [[nodiscard]] std::int32_t getDamageUpgradeValue() const noexcept;

  [[nodiscard]] std::int32_t fireRateLevel() const noexcept { return fireRateUpgradeLevel; }
  [[nodiscard]] std::int32_t damageLevel() const noexcept { return damageUpgradeLevel; }
  [[nodiscard]] std::int32_t index2048Level() const noexcept { return index2048UpgradeLevel; }
  [[nodiscard]] std::int32_t fireRatePrice() const noexcept { return fireRateUpgradePrice; }
  [[nodiscard]] std::int32_t damagePrice() const noexcept { return damageUpgradePrice; }
  [[nodiscard]] std::int32_t index2048Price() const noexcept { return index2048UpgradePrice; }
  /// The scene fields of each card, seen as one card.
  [[nodiscard]] UpgradeCard fireRateCard() const noexcept;
  [[nodiscard]] UpgradeCard damageCard() const noexcept;
  [[nodiscard]] UpgradeCard index2048Card() const noexcept;

 protected:
  void onCreate() override { instance = this; }
  void onFirstRun() override;
  /// Late in the first frame, once the squad has its money and gems: greys
  /// what the shop's prices will not let the player buy, so the first frame
  /// drawn already shows it.
  void onLateFrame() override;

 private:
  platform::Routine initUpgrades();
  platform::Routine resetFireRateUpgrades();
  platform::Routine resetDamageUpgrades();
  platform::Routine resetIndex2048Upgrades();
  /// Fills the cards as the shop will price them, before it does.
  void showCards() const;
  /// The price of the next level at the bought level.
  [[nodiscard]] std::int32_t nextFireRatePrice() const noexcept;
  [[nodiscard]] std::int32_t nextDamagePrice() const noexcept;
  /// The letter upgrade's level from the stored letter index.
  [[nodiscard]] std::int32_t storedLetterLevel() const;
  void initFireRate();
  void initDamage();
  void init2048Index();
  void applyInitialFireRateUpgrade();
  void applyInitialDamageUpgrade();
  void deactivateUpgradeButtons();
  /// Greys the cards the squad cannot afford at the prices given, each card once.
  void greyOutUnaffordable(std::int32_t fireRate, std::int32_t damage, std::int32_t letter);
  void deactivateFirRateButton();
  void deactivateDamageButton();
  void deactivate2048Button();
  void deactivate2048Upgrade();
  void throwStarsParticles();
  /// Pays for one damage level and raises it, without the flush.
  void internalPurchaseDamageUpgrade();
  void buyIndex2048Upgrade(std::int32_t price);
  [[nodiscard]] std::int32_t currentLevel() const noexcept;

  std::int32_t fireRateUpgradeLevel = 0;
  std::int32_t damageUpgradeLevel = 0;
  std::int32_t index2048UpgradeLevel = 0;
  std::int32_t fireRateUpgradePrice = 0;
  std::int32_t index2048UpgradePrice = 0;
  std::int32_t damageUpgradePrice = 0;
  bool index2048Priced_ = false;
  bool firstFrameGreyed_ = false;
  /// A card greys once: its grey is not greyed again.
  bool fireRateGreyed_ = false;
  bool damageGreyed_ = false;
  bool index2048Greyed_ = false;
};

}  // namespace game
