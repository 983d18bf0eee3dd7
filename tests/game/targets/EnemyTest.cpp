/*
 * Follows enemies from their first run to their payout, both as plain blocks and as bats on a
 * carrier. The payout is fixed at the first run from the value held then, so tests set the value
 * first and run a frame before hitting. A killed block is pushed back and bursts after 0.35 s,
 * while a bat bursts at once. Bursts are found as active copies in the effect pool, and the coins
 * arrive through a count-up that settle() waits for.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/targets/TargetPieces.h"

using namespace platform;
using game::Enemy;
using gametest::GameWorld;

namespace {

// Integer division does the rounding: 199 / 100 = 1, so 2 + 2 * 1 = 4 coins. The largest value
// gives 2 + 2 * 21474836 = 42949674, which still fits 32 bits.
TEST(EnemyPayout, TwoCoinsAndTwoMoreForEveryWholeHundred) {
  for (const auto& [value, coins] : {std::pair{0, 2},
                                     {1, 2},
                                     {99, 2},
                                     {100, 4},
                                     {150, 4},
                                     {199, 4},
                                     {1000, 22},
                                     {2048, 42},
                                     {2147483647, 42949674}}) {
    EXPECT_EQ(Enemy::payoutFor(value), coins) << value;
  }
}

struct EnemyOnTrack : testing::TestWithParam<double> {
  GameWorld world;

  void SetUp() override {
    world.frameSeconds = GetParam();
    world.levels.add(2);
    world.store.setInt("level", 2);
    world.build();
    world.frame();
  }
  // Returns the first pooled copy that has the tag and is switched on, or null when none is. Idle
  // copies stay in the pool, so the active check is what tells a running burst from a spare one.
  [[nodiscard]] Object* activeEffect(const char* key) const {
    for (const auto& copy : world.pool->pooledObjects()) {
      if (copy->compareTag(key) && copy->activeSelf()) {
        return copy.get();
      }
    }
    return nullptr;
  }
  /// Runs until the money count-ups have finished.
  void settle() { world.run(0.5); }
};

TEST_P(EnemyOnTrack, ABlockPushedBackShowsItsSkullAndBurstsAndPaysOnceAfterAMoment) {
  Enemy& block = gametest::makeBlockEnemy(world.scene, 150, {1, 0, 6});
  // The block is removed during the test, so its end is watched through a Ref and not through the
  // reference.
  const Ref<Object> ref = block.object();
  world.frame();
  EXPECT_EQ(block.moneyBonus, 4);
  EXPECT_EQ(gametest::labelText(block.vText), "150");

  block.takeDamage(200);
  EXPECT_TRUE(block.isDead);
  EXPECT_EQ(gametest::labelText(block.vText), "") << "the label empties at death";
  EXPECT_TRUE(block.skullImage->activeSelf());
  const double diedAt = world.scene.clock().time();
  world.run(0.2);
  EXPECT_GT(block.transform().localPosition().z, 6.5f) << "pushed back along the track";
  block.takeDamage(50);
  // The first hit left 150 - 200 = -50, and the value stays there because a dead block ignores
  // damage.
  EXPECT_EQ(block.value, -50) << "a hit while dying takes nothing";
  EXPECT_EQ(activeEffect("GoldCoinBlast"), nullptr) << "no burst before 0.35 s";
  while (ref) {
    world.frame();
  }
  // Time moves in whole frames, so the removal can fall up to a frame off 0.35 s; one and a half
  // frames leave room for that.
  EXPECT_NEAR(world.scene.clock().time() - diedAt, 0.35, 1.5 * world.frameSeconds);
  Object* splat = activeEffect("Splat");
  ASSERT_NE(splat, nullptr);
  EXPECT_EQ(splat->getComponent<ParticleEmitter>()->startColor, Vec4(0.8f, 0.3f, 0.1f, 1.0f))
      << "in the block's own colour";
  Object* coins = activeEffect("GoldCoinBlast");
  ASSERT_NE(coins, nullptr);
  EXPECT_GT(coins->transform().position().y, splat->transform().position().y + 0.2f);

  // Read right after the burst, before the count-up has moved the money, so the whole payout of 4
  // still lies ahead.
  const std::int32_t before = world.squad->moneyValue;
  settle();
  EXPECT_EQ(world.squad->moneyValue, before + 4) << "paid once, from the first-run value 150";
  EXPECT_EQ(world.store.durable().at("Money"), before + 4) << "stored when the count-up ends";
}

TEST_P(EnemyOnTrack, HitsDuringASwellLowerTheValueWithoutAnotherSwell) {
  Enemy& block = gametest::makeBlockEnemy(world.scene, 100, {0, 0, 6});
  world.frame();
  block.takeDamage(10);
  world.run(0.1);
  const float peak = block.transform().localScale().x;
  EXPECT_NEAR(peak, 1.2f, 0.02f);
  block.takeDamage(10);
  // This is 0.25 s after the first hit. A swell begun by the second hit would be only 0.15 s old
  // and would still show in the scale.
  world.run(0.15);
  EXPECT_EQ(block.value, 80);
  EXPECT_LT(block.transform().localScale().x, 1.05f) << "the second hit did not swell it again";
  world.run(0.1);
  EXPECT_FALSE(block.isShaking);
}

TEST_P(EnemyOnTrack, ASetValueAfterTheFirstRunKeepsTheFirstPayout) {
  Enemy& block = gametest::makeBlockEnemy(world.scene, 50, {0, 0, 6});
  world.frame();
  // Changes the value and label only. The payout was fixed from 50 as 2 coins; worked out again
  // from 1000 it would be 22.
  block.setValue(1000);
  EXPECT_EQ(gametest::labelText(block.vText), "1K");
  EXPECT_EQ(block.moneyBonus, 2);
  const std::int32_t before = world.squad->moneyValue;
  block.takeDamage(1000);
  world.run(0.4);
  settle();
  EXPECT_EQ(world.squad->moneyValue, before + 2);
}

TEST_P(EnemyOnTrack, BatsSweepAcrossTheTrackOnTheSharedGeneratorAndDieWithTheirCarrier) {
  Enemy& first = gametest::makeBat(world.scene, 60, 8.0f);
  Enemy& second = gametest::makeBat(world.scene, 60, 12.0f);
  world.frame();
  // A draw from [0, 1) times 0.75 plus 1.5 lands in [1.5, 2.25), hence the closed lower and open
  // upper bound.
  EXPECT_GE(first.speed, 1.5f);
  EXPECT_LT(first.speed, 2.25f);
  EXPECT_NE(first.speed, second.speed) << "each bat draws its own sweep";

  // Level 2's generator, in the order the bats first run: a sweep, then a start delay each.
  SeededRandom replay(2);
  EXPECT_FLOAT_EQ(first.speed, static_cast<float>(replay.nextDouble() * 0.75 + 1.5));
  (void)replay.nextDouble();
  // The draw thrown away above is the first bat's start delay. Without it the replay would be one
  // step behind the second bat.
  EXPECT_FLOAT_EQ(second.speed, static_cast<float>(replay.nextDouble() * 0.75 + 1.5));

  Object& carrier = *first.movingTransform;
  // Starts at the carrier's own x of 2 and keeps the smallest seen, because the turning point need
  // not fall on the last frame of the 5 s.
  float lowest = 2.0f;
  for (int i = 0; i < static_cast<int>(5.0 / world.frameSeconds); ++i) {
    world.frame();
    lowest = std::min(lowest, carrier.transform().localPosition().x);
  }
  EXPECT_NEAR(lowest, -2.0f, 1e-3f) << "it swings to the other side of the track";

  // Takes 60 down to 30, so the bat lives and only jerks. The second hit of 30 brings it to
  // exactly 0, which kills it.
  first.takeDamage(30);
  world.run(0.05);
  EXPECT_GT(carrier.transform().localPosition().z, 0.05f) << "a hit jerks it back";
  world.run(0.3);
  EXPECT_NEAR(carrier.transform().localPosition().z, 0.0f, 1e-4f);

  const Ref<Object> carrierRef = carrier;
  const Vec3 at = first.transform().position();
  const std::int32_t before = world.squad->moneyValue;
  first.takeDamage(30);
  Object* splat = activeEffect("Splat");
  ASSERT_NE(splat, nullptr) << "a bat bursts at once";
  // The bat can still be read here although it is dead, because its removal only shows after the
  // next frame.
  EXPECT_EQ(splat->getComponent<ParticleEmitter>()->startColor, first.splatColor);
  EXPECT_EQ(splat->child(0)->getComponent<ParticleEmitter>()->startColor, first.splatColor);
  EXPECT_EQ(splat->transform().position(), at);
  ASSERT_NE(activeEffect("GoldCoinBlast"), nullptr);
  world.frame();
  EXPECT_FALSE(carrierRef) << "removed with its carrier";
  settle();
  EXPECT_EQ(world.squad->moneyValue, before + 2);
}

INSTANTIATE_TEST_SUITE_P(Frames, EnemyOnTrack, testing::Values(1.0 / 60.0, 1.0 / 64.0));

}  // namespace
