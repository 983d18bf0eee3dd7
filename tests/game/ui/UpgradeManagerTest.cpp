#include <gtest/gtest.h>

#include "game/support/GameWorld.h"

using namespace platform;
using gametest::GameWorld;

namespace {

struct Shop : testing::Test {
  GameWorld world;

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

TEST_F(Shop, AStartingLetterCostsGemsAndAnUnaffordableOneGreysItsCard) {
  world.store.setInt("Gem", 10);
  world.build();
  auto& price = world.scene.createObject("price").addComponent<UiText>();
  auto& level = world.scene.createObject("level").addComponent<UiText>();
  level.color = {1.0f, 0.0f, 0.0f, 1.0f};
  auto& buy = world.scene.createObject("buy").addComponent<Button>();
  world.shop->index2048UpgradeMoney = &price;
  world.shop->index2048LevelText = &level;
  world.shop->index2048UpgradeButton = &buy;
  world.frames(4);
  EXPECT_EQ(price.text, "3");

  world.shop->purchaseIndex2048Upgrade();
  EXPECT_EQ(world.squad->gemValue, 7);
  EXPECT_EQ(world.squad->letterIndex, 1);
  EXPECT_EQ(world.members[0]->letterIndex, 1) << "the lead member takes it at once";
  EXPECT_TRUE(buy.interactable) << "7 gems still cover the price just paid";
  world.frame();
  EXPECT_EQ(level.text, "1");
  EXPECT_EQ(price.text, "8");

  world.shop->purchaseIndex2048Upgrade();
  EXPECT_EQ(world.squad->gemValue, 7) << "8 is more than 7";
  EXPECT_FALSE(buy.interactable);
  EXPECT_NEAR(level.color.x, 0.299f, 1e-6f) << "the grey of its own red";
  EXPECT_EQ(level.color.x, level.color.y);
}

}  // namespace
