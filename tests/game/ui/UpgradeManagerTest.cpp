/*
 * Runs the upgrade shop inside a whole GameWorld and checks what stored levels, balances and
 * purchases do to the prices, the cards, the squad and the saved store. The order of set-up
 * matters: keys go into the store, the world is built, the shop gets its prices, steps and card
 * fields, and only then do frames run. The first frame loads levels and wallet and fills the
 * cards, and the next one sets the prices that purchases charge. After a purchase, balances, stats
 * and saved keys are right at once, while the card's texts follow one frame later.
 */
#include <gtest/gtest.h>

#include <limits>
#include <optional>

#include "game/support/GameWorld.h"
#include "game/targets/TargetPieces.h"

using namespace platform;
using gametest::GameWorld;

namespace {

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

/// One card's labels, a picture and a buy button, handed to the shop's fields.
struct Card {
  // These point at components that live in the scene, so a Card is of use only as long as its
  // world exists.
  UiText* level = nullptr;
  UiText* next = nullptr;
  UiText* price = nullptr;
  UiText* arrow = nullptr;
  UiImage* picture = nullptr;
  Button* buy = nullptr;

  // The shop's fields come in by reference and are assigned at the end, so the shop and the test
  // look at the same components. Pass the fields of one card together: a mix would let one
  // purchase change another card's labels unnoticed.
  Card(Scene& scene, const char* name, Ref<Text>& levelField, Ref<Text>& nextField,
       Ref<Text>& priceField, Ref<Text>& arrowField, std::vector<Ref<UiImage>>& images,
       Ref<Button>& button) {
    Object& root = scene.createObject(name);
    auto text = [&](const char* part) {
      return &scene.createObject(part, &root).addComponent<UiText>();
    };
    level = text("Level");
    next = text("Next");
    price = text("Price");
    arrow = text("Arrow");
    level->color = {1.0f, 0.0f, 0.0f, 1.0f};  // red: its grey is 0.299
    // Greying leaves the price label alone, so this green has to survive where the level's red
    // turns grey.
    price->color = {0.0f, 1.0f, 0.0f, 1.0f};
    picture = &scene.createObject("Picture", &root).addComponent<UiImage>();
    // The half transparency tells a greyed picture, which ends at alpha 1, from one that was left
    // as it was.
    picture->color = {0.0f, 0.0f, 1.0f, 0.5f};  // blue: its grey is 0.114, opaque
    buy = &scene.createObject("Buy", &root).addComponent<Button>();
    levelField = level;
    nextField = next;
    priceField = price;
    arrowField = arrow;
    images = {picture};
    button = buy;
  }

  // Reads the button alone. Colours are checked apart, so a card that is blocked but not
  // recoloured, or the reverse, still shows up in a test.
  [[nodiscard]] bool greyed() const { return !buy->interactable; }
};

/// The shop with its three cards, the game scene's prices and steps, and
/// the stars effect.
struct ShopWithCards : testing::Test {
  GameWorld world;
  // Empty until build() has made the shop, because a card needs the shop's fields to write into.
  std::optional<Card> fireRate, damage, letter;
  // The template, kept in the templates scene. Since it is not in the world's own scene,
  // starsShown() counts only the copies a purchase makes.
  Object* stars = nullptr;

  // Stops before the first frame, so a test can still change prices or watch the unpriced shop.
  // Balances and bought levels must be in the store before this call, and the level needs its
  // template registered under templateNumber(level) before the world is built.
  void build(std::int32_t level) {
    world.levels.add(game::GameManager::templateNumber(level));
    world.store.setInt("level", level);
    world.build();
    game::UpgradeManager& shop = *world.shop;
    fireRate.emplace(world.scene, "FireRateCard", shop.fireRateLevelText,
                     shop.fireRateNextLevelText, shop.fireRateUpgradeMoney, shop.fireRateArrowText,
                     shop.fireRateImages, shop.fireRateUpgradeButton);
    damage.emplace(world.scene, "DamageCard", shop.damageLevelText, shop.damageNextLevelText,
                   shop.damageUpgradeMoney, shop.damageArrowText, shop.damageImages,
                   shop.damageUpgradeButton);
    letter.emplace(world.scene, "LetterCard", shop.index2048LevelText, shop.index2048NextLevelText,
                   shop.index2048UpgradeMoney, shop.index2048ArrowText, shop.index2048Images,
                   shop.index2048UpgradeButton);
    // With these numbers the fire rate costs 100, 125, 156 and the damage 150, 187, each power of
    // 1.25 being rounded down. Each fire rate level takes 0.025 off the starting 0.5, and each
    // damage level adds 4.
    shop.fireRateBasePrice = 100.0f;
    shop.fireRatePriceIncrementRate = 1.25f;
    shop.damageBasePrice = 150.0f;
    shop.damagePriceIncrementRate = 1.25f;
    shop.fireRateUpgradeStep = 0.025f;
    shop.damageUpgradeStep = 4;
    stars = &world.templates.createObject("UpgradeStars");
    shop.starsParticles = stars;
    shop.mainPlayerTransform = world.player;
    // Away from the origin, so that stars left at a default position would fail the check in
    // starsShown().
    world.player->transform().setPosition({1.5f, 0.0f, 2.0f});
  }
  void start(std::int32_t level) {
    build(level);
    world.frames(4);  // first run and the three frames of the shop's initialisation
  }

  // Counts the copies among the scene's root objects and checks on the way that each stands where
  // the player does. The count runs over the whole test, so an unchanged number after a second tap
  // means that no new stars came.
  [[nodiscard]] int starsShown() const {
    int count = 0;
    for (const Object* object : world.scene.roots()) {
      if (object->name() == "UpgradeStars") {
        ++count;
        EXPECT_EQ(object->transform().position(), world.player->transform().position());
      }
    }
    return count;
  }
};

// The same world without cards, for tests about money, levels and stats. Its growth of 2 makes
// damage cost 100, 200, 400, 800, which keeps sums over several purchases easy to follow.
struct Shop : testing::Test {
  GameWorld world;

  // Keys that a test needs loaded must be stored before this call, because the frames run in here.
  void start(std::int32_t level) {
    world.levels.add(game::GameManager::templateNumber(level));
    world.store.setInt("level", level);
    world.build();
    world.shop->damageUpgradeStep = 5;
    world.shop->damageBasePrice = 100.0f;
    world.shop->damagePriceIncrementRate = 2.0f;
    world.shop->fireRateBasePrice = 50.0f;
    world.shop->fireRatePriceIncrementRate = 1.5f;
    world.shop->fireRateUpgradeStep = 0.05f;
    world.frames(4);  // first run and the three frames of the shop's initialisation
  }
};

// Builds the world by hand, since start() would run past the moment in question. After one frame
// the level is loaded but the price is still 0; after the second it is 50 x 1.5 x 1.5 = 112.5,
// rounded down.
TEST_F(Shop, ThePricesComeOneFrameAfterTheFirstRun) {
  world.levels.add(3);
  world.store.setInt("level", 3);
  world.store.setInt("FireRateUpgradeLevel", 3);
  world.build();
  world.shop->fireRateBasePrice = 50.0f;
  world.shop->fireRatePriceIncrementRate = 1.5f;
  world.frame();
  EXPECT_EQ(world.shop->fireRatePrice(), 0);
  world.frame();
  EXPECT_EQ(world.shop->fireRatePrice(), 112) << "floor(50 x 1.5^2)";
  EXPECT_EQ(world.shop->index2048Price(), 3);
}

// Level 1 means nothing bought, so a stored level counts one step less than its number. Fire rate
// level 3 gives 0.5 - 2 x 0.05 = 0.4, and damage level 2 gives a single step of 5 on top of the
// member's own 4.
TEST_F(Shop, BoughtLevelsActOnTheSquadsStartingStats) {
  world.store.setInt("FireRateUpgradeLevel", 3);
  world.store.setInt("DamageUpgradeLevel", 2);
  start(2);
  EXPECT_NEAR(world.squad->fireRate, 0.4f, 1e-6f);
  EXPECT_NEAR(world.members[0]->fireRate, 0.4f, 1e-6f);
  EXPECT_EQ(world.squad->damageBonus, 5);
  EXPECT_EQ(world.members[0]->damage, 4 + 5);
  EXPECT_EQ(world.shop->getDamageUpgradeValue(), 5);
}

// StartGame sets off the upgrade, which goes on buying while the balance covers the next price:
// 1000 - 100 - 200 - 400 = 300, and 800 is then too much. Three steps of 5 make the bonus 15.
// Unlike a tap on the card, it leaves damageUpgradedInLevel unwritten.
TEST_F(Shop, TheAutomaticDamageUpgradeSpendsWhatItCanAfterThreeLevelsWithoutOne) {
  world.store.setInt("Money", 1000);
  start(4);
  world.game->StartGame();
  EXPECT_EQ(world.shop->damageLevel(), 4) << "levels 2, 3 and 4 for 100, 200 and 400";
  EXPECT_EQ(world.squad->moneyValue, 300);
  EXPECT_EQ(world.store.durable().at("DamageUpgradeLevel"), 4);
  EXPECT_EQ(world.store.durable().at("Money"), 300);
  EXPECT_EQ(world.squad->damageBonus, 15);
  EXPECT_EQ(world.members[0]->damage, 4 + 15);
  EXPECT_EQ(world.shop->damagePrice(), 800);
  EXPECT_FALSE(world.store.hasKey("damageUpgradedInLevel")) << "never created";
}

TEST_F(Shop, TheAutomaticDamageUpgradeWaitsForThreeLevelsAfterTheLastPurchase) {
  struct Case {
    std::int32_t level;
    std::int32_t boughtIn;  // 0: no key
    bool acts;
  };
  // The cases fit a rule of more than 3 levels since the purchase, with a missing key read as 0: 4
  // - 0 = 4 acts, while 3 - 0 and 8 - 5 are both 3 and do not. Each case gets a world of its own
  // because the store is read while the world starts. The 100 in the wallet pays for exactly one
  // upgrade, so the level ends at 2 or stays at 1.
  for (const Case c : {Case{3, 0, false}, Case{4, 0, true}, Case{8, 5, false}, Case{9, 5, true}}) {
    GameWorld other;
    other.levels.add(c.level);
    other.store.setInt("level", c.level);
    other.store.setInt("Money", 100);
    if (c.boughtIn > 0) {
      other.store.setInt("damageUpgradedInLevel", c.boughtIn);
    }
    other.build();
    other.shop->damageBasePrice = 100.0f;
    other.shop->damagePriceIncrementRate = 2.0f;
    other.frames(4);
    other.game->StartGame();
    EXPECT_EQ(other.shop->damageLevel(), c.acts ? 2 : 1) << c.level << " " << c.boughtIn;
  }
}

// Level 6 with no earlier purchase is past the waiting time and 1000 is plenty, so only the
// missing price can hold the upgrade back. A price of 0 taken at its word would be covered by any
// balance and give levels away.
TEST_F(Shop, BeforeThePricesAreKnownTheAutomaticUpgradeBuysNothing) {
  world.levels.add(6);
  world.store.setInt("level", 6);
  world.store.setInt("Money", 1000);
  world.build();
  world.frame();
  world.shop->tryAutomaticDamageUpgrade();
  EXPECT_EQ(world.shop->damageLevel(), 1);
  EXPECT_EQ(world.squad->moneyValue, 1000);
}

// Connects just three fields of the letter card, so the shop also has to work while its other card
// fields are unset. The letter is paid in gems: 10 - 3 = 7 after the first purchase, and the next
// one costs 8.
TEST_F(Shop, AStartingLetterCostsGemsAndAnUnaffordableOneGreysItsCard) {
  world.store.setInt("Gem", 10);
  world.build();
  auto& price = world.scene.createObject("price").addComponent<UiText>();
  auto& level = world.scene.createObject("level").addComponent<UiText>();
  level.color = {1.0f, 0.0f, 0.0f, 1.0f};
  auto& buy = world.scene.createObject("buy").addComponent<Button>();
  // Set before the first frame, which is when the shop starts to fill and grey its cards.
  world.shop->index2048UpgradeMoney = &price;
  world.shop->index2048LevelText = &level;
  world.shop->index2048UpgradeButton = &buy;
  world.frames(4);
  EXPECT_EQ(price.text, "3");

  // The button is judged right after the purchase, against the 3 just paid and not the coming 8.
  // That is why it stays on with 7 gems left.
  world.shop->purchaseIndex2048Upgrade();
  EXPECT_EQ(world.squad->gemValue, 7);
  EXPECT_EQ(world.squad->letterIndex, 1);
  EXPECT_EQ(world.members[0]->letterIndex, 1) << "the lead member takes it at once";
  EXPECT_TRUE(buy.interactable) << "7 gems still cover the price just paid";
  world.frame();
  EXPECT_EQ(level.text, "1");
  EXPECT_EQ(price.text, "8");

  // The refusal itself greys the card: until this tap the button was still on, although the price
  // shown had already risen to 8.
  world.shop->purchaseIndex2048Upgrade();
  EXPECT_EQ(world.squad->gemValue, 7) << "8 is more than 7";
  EXPECT_FALSE(buy.interactable);
  EXPECT_NEAR(level.color.x, 0.299f, 1e-6f) << "the grey of its own red";
  EXPECT_EQ(level.color.x, level.color.y);
}

// The two money upgrades count from level 1 and the letter from 0, and each card shows the
// following number as its next. No balance is stored, so even the letter's 3 gems are too much.
TEST_F(ShopWithCards, AFirstLaunchShowsLevelOneAndTheBasePrices) {
  start(2);
  EXPECT_EQ(fireRate->level->text, "1");
  EXPECT_EQ(fireRate->next->text, "2");
  EXPECT_EQ(fireRate->price->text, "100");
  EXPECT_EQ(damage->price->text, "150");
  EXPECT_EQ(letter->level->text, "0");
  EXPECT_EQ(letter->next->text, "1");
  EXPECT_EQ(letter->price->text, "3");
  EXPECT_EQ(fireRate->arrow->text, "") << "the arrow's text belongs to the scene";
  EXPECT_TRUE(fireRate->greyed() && damage->greyed() && letter->greyed()) << "nothing to spend";
}

// The cards must not flicker between the first frame and the pricing one. The first run therefore
// has to show the very prices that are set later, while the price that a purchase would charge is
// still 0.
TEST_F(ShopWithCards, TheFirstFrameDrawnShowsTheCardsAsTheyWillBePriced) {
  world.store.setInt("FireRateUpgradeLevel", 3);
  world.store.setInt("DamageUpgradeLevel", 2);
  world.store.setInt(game::progress::kLevelIndex, 2);
  build(5);
  world.frame();  // the shop's first run, before it is priced
  EXPECT_EQ(world.shop->fireRatePrice(), 0) << "the shop charges nothing it has not priced";
  EXPECT_EQ(fireRate->level->text, "3");
  EXPECT_EQ(fireRate->next->text, "4");
  EXPECT_EQ(fireRate->price->text, "156") << "floor(100 x 1.25^2)";
  EXPECT_EQ(damage->level->text, "2");
  EXPECT_EQ(damage->price->text, "187") << "floor(150 x 1.25)";
  EXPECT_EQ(letter->level->text, "2");
  EXPECT_EQ(letter->next->text, "3");
  EXPECT_NE(letter->price->text, "0") << "the scene file's price";
  // Copied as strings, because the labels themselves may be rewritten during the three frames that
  // follow.
  const std::string shown[] = {fireRate->price->text, damage->price->text, letter->price->text};
  world.frames(3);
  EXPECT_EQ(fireRate->price->text, shown[0]) << "pricing leaves what was shown as it was";
  EXPECT_EQ(damage->price->text, shown[1]);
  EXPECT_EQ(letter->price->text, shown[2]);
}

// Greying must be right in the first frame too, at the prices to come and not at the 0 the shop
// still holds. The free letter counts already: without it 3 gems would just cover the price of 3,
// with it the price is 8.
TEST_F(ShopWithCards, TheFirstFrameDrawnGreysWhatThePricesWillNotLetThePlayerBuy) {
  world.store.setInt("Money", 120);
  world.store.setInt("Gem", 3);
  build(28);      // the free first letter makes the letter card's price 8
  world.frame();  // first runs, then the frame is drawn
  EXPECT_FALSE(fireRate->greyed()) << "120 covers 100";
  EXPECT_TRUE(damage->greyed()) << "120 is less than 150";
  EXPECT_TRUE(letter->greyed()) << "3 gems are less than the 8 after the free letter";
  EXPECT_EQ(damage->picture->color, Vec4(0.114f, 0.114f, 0.114f, 1.0f));
  EXPECT_EQ(fireRate->picture->color, Vec4(0.0f, 0.0f, 1.0f, 0.5f));
  // Kept to be compared exactly, so that even a small shift from a second conversion would show.
  const Vec4 grey = damage->level->color;
  world.frames(3);  // the shop's own check at the prices it set
  EXPECT_FALSE(fireRate->greyed());
  EXPECT_EQ(damage->level->color, grey) << "a grey card is not greyed again";
  EXPECT_EQ(damage->picture->color, Vec4(0.114f, 0.114f, 0.114f, 1.0f));
}

// Equality is the edge on both sides: 100 covers 100, and the 0 left over covers nothing. The
// checks before world.frame() read what the call itself has done, namely balance, saved keys,
// stats, colours and stars; those after it read the refreshed texts. The new fire rate is 0.5 -
// 0.025 = 0.475.
TEST_F(ShopWithCards, MoneyEqualToThePriceBuysLeavesNothingAndGreysBothMoneyCards) {
  world.store.setInt("Money", 100);
  world.store.setInt("Gem", 3);
  start(2);
  EXPECT_FALSE(fireRate->greyed());
  EXPECT_TRUE(damage->greyed()) << "100 is less than 150";
  world.shop->purchaseFireRateUpgrade();

  EXPECT_EQ(world.squad->moneyValue, 0);
  EXPECT_EQ(world.moneyText->text, "0");
  EXPECT_EQ(world.store.durable().at("Money"), 0) << "flushed before the call returned";
  EXPECT_EQ(world.store.durable().at("FireRateUpgradeLevel"), 2);
  EXPECT_NEAR(world.squad->fireRate, 0.475f, 1e-6f) << "at once";
  EXPECT_NEAR(world.members[0]->fireRate, 0.475f, 1e-6f);
  EXPECT_TRUE(fireRate->greyed()) << "0 no longer covers the price just paid";
  EXPECT_NEAR(fireRate->level->color.x, 0.299f, 1e-6f) << "the grey of its own red";
  EXPECT_EQ(fireRate->next->color, fireRate->level->color);
  EXPECT_EQ(fireRate->arrow->color, fireRate->level->color);
  EXPECT_EQ(fireRate->picture->color, Vec4(0.114f, 0.114f, 0.114f, 1.0f));
  EXPECT_EQ(fireRate->price->color, Vec4(0.0f, 1.0f, 0.0f, 1.0f)) << "the price keeps its colour";
  EXPECT_FALSE(letter->greyed()) << "gems are another balance";
  EXPECT_EQ(starsShown(), 1);
  EXPECT_EQ(fireRate->level->text, "1") << "the card is refreshed one frame later";
  world.frame();
  EXPECT_EQ(fireRate->level->text, "2");
  EXPECT_EQ(fireRate->next->text, "3");
  EXPECT_EQ(fireRate->price->text, "125");

  // The level is read from the shop and not from the card, whose text would lag a frame behind and
  // hide a purchase.
  world.shop->purchaseFireRateUpgrade();
  EXPECT_EQ(world.shop->fireRateLevel(), 2) << "a greyed card buys nothing";
  EXPECT_EQ(starsShown(), 1);
}

// 224 is chosen to leave 124 after the first purchase, between the 100 just paid and the 125 that
// comes next. So the card stays on after the purchase, and it is the refused second tap that greys
// it.
TEST_F(ShopWithCards, ACardStaysBuyableOnThePriceJustPaidAndRefusesTheHigherNextOne) {
  world.store.setInt("Money", 224);
  start(2);
  world.shop->purchaseFireRateUpgrade();
  EXPECT_EQ(world.squad->moneyValue, 124);
  EXPECT_FALSE(fireRate->greyed()) << "124 covers the 100 just paid";
  world.frame();
  EXPECT_EQ(fireRate->price->text, "125");
  world.shop->purchaseFireRateUpgrade();
  EXPECT_EQ(world.squad->moneyValue, 124) << "124 is less than 125";
  EXPECT_EQ(world.shop->fireRateLevel(), 2);
  EXPECT_TRUE(fireRate->greyed());
  EXPECT_TRUE(damage->greyed()) << "124 is less than 150 too";
}

// Level 2 is one step, so the bonus is 4 and the member's damage 4 + 4. The level number 6 is what
// the automatic upgrade later counts its waiting time from; it has to be saved together with the
// money, or a reload could find the one without the other. The next price is 150 x 1.25 = 187.5,
// shown rounded down.
TEST_F(ShopWithCards, ADamagePurchaseActsAtOnceAndIsSavedWithItsLevelNumber) {
  world.store.setInt("Money", 150);
  start(6);
  world.shop->purchaseDamageUpgrade();
  EXPECT_EQ(world.squad->damageBonus, 4);
  EXPECT_EQ(world.members[0]->damage, 4 + 4);
  EXPECT_EQ(world.shop->getDamageUpgradeValue(), 4);
  const auto& durable = world.store.durable();
  EXPECT_EQ(durable.at("Money"), 0);
  EXPECT_EQ(durable.at("DamageUpgradeLevel"), 2);
  EXPECT_EQ(durable.at("damageUpgradedInLevel"), 6) << "saved in the purchase's own flush";
  EXPECT_EQ(starsShown(), 1);
  world.frame();
  EXPECT_EQ(damage->price->text, "187");
}

// Taps at two moments: before a frame has run, with nothing loaded, and after the first run, with
// 1000 in the wallet and prices of 0. The second is the sharper one, since a plain comparison with
// 0 would let each upgrade through for free.
TEST_F(ShopWithCards, TheCardsTakeNoTapBeforeTheyArePriced) {
  world.store.setInt("Money", 1000);
  build(3);
  auto tapEveryCard = [this] {
    world.shop->purchaseFireRateUpgrade();
    world.shop->purchaseDamageUpgrade();
    world.shop->purchaseIndex2048Upgrade();
  };
  tapEveryCard();  // before the first frame, as a tap in the frame of the load
  world.frame();   // first runs: levels and wallet loaded, prices still 0
  tapEveryCard();
  EXPECT_EQ(world.squad->moneyValue, 1000);
  EXPECT_EQ(world.shop->fireRateLevel(), 1);
  EXPECT_EQ(world.shop->damageLevel(), 1);
  EXPECT_EQ(world.squad->letterIndex, 0) << "no free letter below level 28";
  EXPECT_EQ(world.store.getInt("LevelIndex"), 0);
}

// Stats are worked out again from the stored levels: eight fire rate steps give 0.5 - 0.2 = 0.3,
// and seven damage steps of 4 give 28. The prices are 100 x 1.25^8 = 596.05 and 150 x 1.25^7 =
// 715.26, both rounded down.
TEST_F(ShopWithCards, BoughtLevelsActAtEveryLoad) {
  world.store.setInt("FireRateUpgradeLevel", 9);
  world.store.setInt("DamageUpgradeLevel", 8);
  start(2);
  EXPECT_NEAR(world.squad->fireRate, 0.5f - 8 * 0.025f, 1e-6f);
  EXPECT_NEAR(world.members[0]->fireRate, 0.3f, 1e-6f);
  EXPECT_EQ(world.squad->damageBonus, 28);
  EXPECT_EQ(fireRate->price->text, "596");
  EXPECT_EQ(damage->price->text, "715");
}

// Follows one letter purchase to the lead member, the event's listeners and a shooter outside the
// squad, with no frame between the call and the checks. Only the card's own texts need the extra
// frame.
TEST_F(ShopWithCards, TheStartingLetterRaisesTheLeadMemberAndTellsTheListenersAtOnce) {
  world.store.setInt("Gem", 3);
  start(2);
  game::ShootManager& loose = gametest::makeLooseShooter(world.scene, 1, {0, 0, 6});
  // Without gravity the shooter keeps its place during the frame that follows.
  loose.getComponent<Rigidbody>()->setUseGravity(false);
  world.frame();
  EXPECT_EQ(loose.letterIndex, 1);
  std::vector<std::int32_t> heard;
  // The listener keeps this pointer, so the list has to outlive the raises of the event.
  std::vector<std::int32_t>* log = &heard;
  world.squad->indexUpdateEvent->addListener(*world.shop,
                                             [log](std::int32_t index) { log->push_back(index); });
  world.shop->purchaseIndex2048Upgrade();
  EXPECT_EQ(world.squad->gemValue, 0);
  EXPECT_EQ(world.squad->letterIndex, 1);
  EXPECT_EQ(world.members[0]->letterIndex, 1);
  EXPECT_EQ(heard, std::vector<std::int32_t>{1}) << "raised in the call, not 0.2 s later";
  EXPECT_EQ(loose.letterIndex, 2) << "a loose shooter stays one letter above the starting one";
  EXPECT_EQ(world.store.durable().at("Gem"), 0);
  EXPECT_EQ(world.store.durable().at("LevelIndex"), 1);
  EXPECT_EQ(starsShown(), 1);
  EXPECT_TRUE(letter->greyed());
  world.frame();
  EXPECT_EQ(letter->level->text, "1");
  EXPECT_EQ(letter->price->text, "8");
}

// Nothing is tapped here: the letter arrives during start(), from a stored letter of 0 and no
// gems. It still goes through the signs of a purchase, with stars, a saved letter and a saved
// balance, and the card then asks 8 for the second letter.
TEST_F(ShopWithCards, TheFirstLetterFromLevel28OnComesFreeAndIsShownOnTheCard) {
  start(28);
  EXPECT_EQ(world.squad->letterIndex, 1);
  EXPECT_EQ(world.store.durable().at("LevelIndex"), 1);
  EXPECT_EQ(world.store.durable().at("Gem"), 0) << "written and flushed unchanged";
  EXPECT_EQ(letter->level->text, "1");
  EXPECT_EQ(letter->next->text, "2");
  EXPECT_EQ(letter->price->text, "8");
  EXPECT_EQ(starsShown(), 1);
}

TEST_F(ShopWithCards, TapsBeforeTheRefreshStopAtTheTopLevel) {
  world.store.setInt("Money", 1000);
  world.store.setInt("FireRateUpgradeLevel", kMax - 1);
  world.store.setInt("DamageUpgradeLevel", kMax - 1);
  build(2);
  // Prices that do not grow stay in reach up to the top level.
  world.shop->fireRatePriceIncrementRate = 1.0f;
  // A growth of 1 keeps the prices at 100 and 150. After the first round 750 is left, which covers
  // both again, so only the limit on the level can stop the second tap; without it the level would
  // overflow.
  world.shop->damagePriceIncrementRate = 1.0f;
  world.frames(4);
  for (int tap = 0; tap < 2; ++tap) {  // the second still finds the old price on the card
    world.shop->purchaseFireRateUpgrade();
    world.shop->purchaseDamageUpgrade();
  }
  EXPECT_EQ(world.shop->fireRateLevel(), kMax);
  EXPECT_EQ(world.shop->damageLevel(), kMax);
  EXPECT_EQ(world.squad->moneyValue, 1000 - 100 - 150);
  world.frame();
  EXPECT_EQ(fireRate->price->text, "2147483647") << "out of reach";
}

// Stored levels the game never writes, with every balance at its top: the
// cards show them without overflow, no price is negative, and no purchase
// wraps a level round or comes for free.
TEST(ShopStoredValues, LevelsAtTheEdgesOfThirtyTwoBitsNeverWrapOrComeFree) {
  struct Case {
    const char* key;
    std::int32_t stored;
    const char* shownLevel;
    // Texts and not numbers, because the level after 2147483647 does not fit in 32 bits and must
    // still be shown correctly.
    const char* shownNext;
    bool buys;  // with every balance at 2147483647
  };
  // Money levels below 1 are shown as 1 and letters below 0 as 0, and both can be bought from
  // there. At the top the price shown equals the full balance, so the refusal cannot come from
  // comparing the two alone.
  const Case cases[] = {
      {"FireRateUpgradeLevel", 0, "1", "2", true},
      {"FireRateUpgradeLevel", -1, "1", "2", true},
      {"FireRateUpgradeLevel", kMin, "1", "2", true},
      {"FireRateUpgradeLevel", kMax, "2147483647", "2147483648", false},
      {"DamageUpgradeLevel", 0, "1", "2", true},
      {"DamageUpgradeLevel", kMin, "1", "2", true},
      {"DamageUpgradeLevel", kMax, "2147483647", "2147483648", false},
      {"LevelIndex", -1, "0", "1", true},
      {"LevelIndex", kMin, "0", "1", true},
      {"LevelIndex", kMax, "2147483647", "2147483648", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + "=" + std::to_string(c.stored));
    GameWorld world;
    world.levels.add(2);
    world.store.setInt("level", 2);
    world.store.setInt("Money", kMax);
    world.store.setInt("Gem", kMax);
    world.store.setInt(c.key, c.stored);
    world.build();
    // Only the card of the key under test is connected; the other two upgrades run without labels
    // or a button.
    std::optional<Card> card;
    game::UpgradeManager& shop = *world.shop;
    const std::string key = c.key;
    if (key == "FireRateUpgradeLevel") {
      card.emplace(world.scene, "Card", shop.fireRateLevelText, shop.fireRateNextLevelText,
                   shop.fireRateUpgradeMoney, shop.fireRateArrowText, shop.fireRateImages,
                   shop.fireRateUpgradeButton);
    } else if (key == "DamageUpgradeLevel") {
      card.emplace(world.scene, "Card", shop.damageLevelText, shop.damageNextLevelText,
                   shop.damageUpgradeMoney, shop.damageArrowText, shop.damageImages,
                   shop.damageUpgradeButton);
    } else {
      card.emplace(world.scene, "Card", shop.index2048LevelText, shop.index2048NextLevelText,
                   shop.index2048UpgradeMoney, shop.index2048ArrowText, shop.index2048Images,
                   shop.index2048UpgradeButton);
    }
    shop.fireRateBasePrice = 100.0f;
    shop.fireRatePriceIncrementRate = 1.25f;
    shop.damageBasePrice = 150.0f;
    shop.damagePriceIncrementRate = 1.25f;
    shop.fireRateUpgradeStep = 0.025f;
    shop.damageUpgradeStep = 4;
    world.frames(4);
    EXPECT_EQ(card->level->text, c.shownLevel);
    EXPECT_EQ(card->next->text, c.shownNext);
    // Read as 64 bits, so a price text too large for 32 bits would still be judged; a text that is
    // no number throws and fails the test.
    const std::int64_t price = std::stoll(card->price->text);
    EXPECT_GT(price, 0) << "no free and no negative price";
    EXPECT_EQ(card->greyed(), !c.buys);
    // At the top level more than two thousand million steps are taken off the fire rate, which may
    // become absurd but not infinite or undefined.
    EXPECT_TRUE(std::isfinite(world.squad->fireRate));

    const std::int32_t money = world.squad->moneyValue;
    const std::int32_t gems = world.squad->gemValue;
    // Taken after loading, so a stored -1 counts here as the level it was raised to, and the
    // expected result is one above that.
    const std::int32_t levelBefore = key == "FireRateUpgradeLevel" ? shop.fireRateLevel()
                                     : key == "DamageUpgradeLevel" ? shop.damageLevel()
                                                                   : world.squad->letterIndex;
    // Buys all three, so that a refusal at the top of one upgrade is seen not to block the others.
    // The two left at ordinary levels always include a money card, which is why money has to fall
    // in each case.
    shop.purchaseFireRateUpgrade();
    shop.purchaseDamageUpgrade();
    shop.purchaseIndex2048Upgrade();
    const std::int32_t levelAfter = key == "FireRateUpgradeLevel" ? shop.fireRateLevel()
                                    : key == "DamageUpgradeLevel" ? shop.damageLevel()
                                                                  : world.squad->letterIndex;
    EXPECT_EQ(levelAfter, c.buys ? levelBefore + 1 : levelBefore);
    // The saved value follows the corrected level: a stored fire rate level of -1 becomes 2 after
    // the purchase, while a refused 2147483647 stays as it is.
    EXPECT_EQ(world.store.getInt(c.key), levelAfter);
    EXPECT_LT(world.squad->moneyValue, money) << "the other money card was paid for";
    EXPECT_GE(world.squad->moneyValue, 0);
    EXPECT_EQ(world.squad->gemValue < gems, key != "LevelIndex" || c.buys);
    EXPECT_GE(world.squad->gemValue, 0);
    world.game->StartGame();  // the automatic upgrade on a top damage level buys nothing
    EXPECT_GE(world.squad->moneyValue, 0);
    EXPECT_GE(shop.damageLevel(), 1);
  }
}

}  // namespace
