/*
 * Checks the shop's arithmetic on plain numbers, without a world or frames. Stored levels are
 * first brought into range, then prices, bonuses and cuts are worked out from them, and a price
 * meets a balance in affordable(). The cases keep to the edges, where a wrapped result could give
 * an upgrade away.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/ui/UpgradeRules.h"

namespace upgrade_rules_test {

using namespace game::upgrades;

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

// The price is base x growth^(level - 1), rounded down: 150 x 1.25^7 = 715.26 gives 715. The top
// level is out of reach by itself, since there is no level after it to sell.
TEST(UpgradeRules, MoneyPricesGrowByLevelAndStoredValuesNeverWrap) {
  struct Case {
    float base;
    float growth;
    std::int32_t level;
    std::int32_t price;
  };
  const Case cases[] = {
      {100.0f, 1.25f, 1, 100},
      {100.0f, 1.25f, 2, 125},
      {100.0f, 1.25f, 3, 156},  // 156.25 rounded down
      {150.0f, 1.25f, 8, 715},
      {100.0f, 1.5f, 3, 225},
      // Levels the game never writes count as none bought: the base price, not a cheaper one.
      {100.0f, 1.25f, 0, 100},
      {100.0f, 1.25f, -1, 100},
      {100.0f, 1.25f, kMin, 100},
      // Beyond 32 bits and at the top level: out of reach, never a wrapped small price.
      {100.0f, 1.25f, 90, kOutOfReach},
      {100.0f, 1.25f, kMax - 1, kOutOfReach},
      {100.0f, 1.25f, kMax, kOutOfReach},
      {100.0f, 1.0f, kMax, kOutOfReach},  // even where the price itself would not grow
      {100.0f, 1.0f, kMax - 1, 100},
      {-5.0f, 1.25f, 1, 0},  // a negative base is no negative price
      {100.0f, std::nanf(""), 2, kOutOfReach},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(moneyPrice(c.base, c.growth, c.level), c.price)
        << c.base << " x " << c.growth << " at level " << c.level;
  }
}

// The prices fit 3 + 5 x the root of the letter, rounded up: 16 has root 4 and costs 23, while 17
// has 4.12, counts as 5 and costs 28.
TEST(UpgradeRules, LetterPricesStepWithTheRootOfTheLetter) {
  struct Case {
    std::int32_t level;
    std::int32_t price;
  };
  for (const Case c : {Case{0, 3}, Case{1, 8}, Case{2, 13}, Case{4, 13}, Case{5, 18}, Case{9, 18},
                       Case{10, 23}, Case{16, 23}, Case{17, 28}, Case{25, 28}, Case{-1, 3},
                       Case{kMin, 3}, Case{kMax - 1, 5 * 46341 + 3}, Case{kMax, kOutOfReach}}) {
    EXPECT_EQ(letterPrice(c.level), c.price) << c.level;
  }
}

// The bonus is step x (level - 1), so 4 at level 8 gives 28. Products beyond 32 bits stop at the
// nearer end, the lower one for a negative step.
TEST(UpgradeRules, BoughtLevelsAddTheirStepsWithinThirtyTwoBits) {
  struct Case {
    std::int32_t step;
    std::int32_t level;
    std::int32_t bonus;
  };
  for (const Case c :
       {Case{4, 1, 0}, Case{4, 2, 4}, Case{4, 8, 28}, Case{4, 0, 0}, Case{4, kMin, 0},
        Case{4, kMax, kMax}, Case{-4, kMax, kMin}, Case{kMax, kMax, kMax}}) {
    EXPECT_EQ(damageBonus(c.step, c.level), c.bonus) << c.step << " at level " << c.level;
  }
  EXPECT_FLOAT_EQ(fireRateCut(0.025f, 1), 0.0f);
  EXPECT_FLOAT_EQ(fireRateCut(0.025f, kMin), 0.0f);
  EXPECT_FLOAT_EQ(fireRateCut(0.025f, 9), 0.2f);
  EXPECT_TRUE(std::isfinite(fireRateCut(0.025f, kMax)));
}

// Equality buys, except at kOutOfReach, which is refused even to a full balance.
TEST(UpgradeRules, WhatABalanceBuys) {
  EXPECT_TRUE(affordable(100, 100));
  EXPECT_FALSE(affordable(99, 100));
  EXPECT_TRUE(affordable(0, 0));
  EXPECT_FALSE(affordable(kMax, kOutOfReach)) << "the richest player cannot buy the top level";
  EXPECT_EQ(boughtLevel(kMin), 1);
  EXPECT_EQ(boughtLevel(7), 7);
  EXPECT_EQ(letterLevel(-3), 0);
  EXPECT_EQ(letterLevel(kMax), kMax);
}

}  // namespace upgrade_rules_test
