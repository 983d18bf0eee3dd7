/*
 * Checks the label text of hexagon blocks and how they wear down, swell, break into pieces and
 * grow with bought damage. place() creates a block and runs its first frame, while tests that must
 * change a field before that run call makeHexBlock themselves. A break removes the block on the
 * following frame, so the tests hold a Ref, run a frame and then count the pieces. The last test
 * builds its own worlds, because the saved level and damage must be stored before a world is
 * built.
 */
#include <gtest/gtest.h>

#include "game/targets/TargetPieces.h"

using namespace platform;
using game::HexBlock;
using gametest::GameWorld;

namespace {

TEST(HexBlockDisplay, WritesThousandsWithALowerCaseKAndOneTruncatedDecimalBelow100k) {
  struct Case {
    std::int32_t value;
    const char* shown;
  };
  // The decimal is cut, not rounded, and a zero decimal is dropped: 1099 is 10 whole hundreds and
  // reads 1k, 1999 is 19 and reads 1.9k. From 100000 only whole thousands remain, and values below
  // 1000, negative ones included, stay plain.
  for (const Case c :
       {Case{999, "999"}, Case{0, "0"}, Case{-14, "-14"}, Case{1000, "1k"}, Case{1050, "1k"},
        Case{1099, "1k"}, Case{1100, "1.1k"}, Case{1999, "1.9k"}, Case{12345, "12.3k"},
        Case{99999, "99.9k"}, Case{100000, "100k"}, Case{123456, "123k"}, Case{1234567, "1234k"},
        Case{2147483647, "2147483k"}}) {
    EXPECT_EQ(HexBlock::displayValue(c.value), c.shown) << c.value;
  }
}

struct HexBlockOnTrack : testing::TestWithParam<double> {
  GameWorld world;

  void start(int level = 2) {
    world.frameSeconds = GetParam();
    world.levels.add(level);
    world.store.setInt("level", level);
    world.build();
    world.frame();
  }
  HexBlock& place(std::int32_t value, bool fracture = true) {
    HexBlock& block = gametest::makeHexBlock(world.scene, value, {0, 0, 5}, fracture);
    world.frame();  // its first run
    return block;
  }
  // Looks only at the top level of the scene and goes by name, so the count depends on the pieces
  // being roots called "Hex piece".
  [[nodiscard]] int pieces() const {
    int count = 0;
    for (const Object* root : world.scene.roots()) {
      if (root->name() == "Hex piece") {
        ++count;
      }
    }
    return count;
  }
};

TEST_P(HexBlockOnTrack, WearsDownSwellsOnceAtATimeAndBreaksIntoPiecesAtExactlyZero) {
  start();
  HexBlock& block = place(30);
  const Ref<Object> ref = block.object();
  EXPECT_EQ(gametest::labelText(block.vText), "30");
  block.takeDamage(10);
  EXPECT_TRUE(block.isShaking);
  world.run(0.05);
  EXPECT_GT(block.transform().localScale().x, 1.05f) << "swelling";
  // Lands while the first swell is running: the value still drops to 10, but the swell is not
  // started again.
  block.takeDamage(10);
  EXPECT_EQ(gametest::labelText(block.vText), "10");
  world.run(0.1);
  EXPECT_LT(block.transform().localScale().x, 1.2f) << "the second hit started no new swell";
  world.run(0.2);
  EXPECT_FALSE(block.isShaking);
  EXPECT_NEAR(block.transform().localScale().x, 1.0f, 1e-4f) << "back to its size";

  block.takeDamage(10);
  EXPECT_EQ(gametest::labelText(block.vText), "0");
  world.frame();
  EXPECT_FALSE(ref) << "a hit that leaves exactly 0 breaks it";
  // Cutting every piece in two three times gives 2, 4, then 8.
  EXPECT_GE(pieces(), 8) << "in pieces: at least three cuts";
}

TEST_P(HexBlockOnTrack, WithoutTheFractureEffectItSimplyVanishesAndNegativeValuesShowPlain) {
  start();
  HexBlock& block = place(5, false);
  const Ref<Object> ref = block.object();
  block.takeDamage(12);
  // The value is not held at 0: 5 - 12 = -7, and anything at or below 0 breaks the block.
  EXPECT_EQ(gametest::labelText(block.vText), "-7");
  world.frame();
  EXPECT_FALSE(ref);
  EXPECT_EQ(pieces(), 0);
}

TEST_P(HexBlockOnTrack, ABlockSetToBreakAtStartBreaksWithItsPieces) {
  start();
  // Not made through place(), which would run the first frame before destroyAtStart could be set.
  HexBlock& block = gametest::makeHexBlock(world.scene, 100000, {0, 0, 5});
  block.destroyAtStart = true;
  const Ref<Object> ref = block.object();
  world.frames(2);
  EXPECT_FALSE(ref);
  EXPECT_GE(pieces(), 8);
}

TEST_P(HexBlockOnTrack, FromLevel28TheLabelWaitsAndTheValueGrowsWithTheBoughtDamage) {
  struct Case {
    std::int32_t damageLevel;
    std::int32_t shown;
  };
  // Damage level 1 is the unbought state and adds nothing; level 4 adds three steps of 5, so 40
  // becomes 55.
  for (const Case c : {Case{1, 40}, Case{4, 40 + 3 * 5}}) {
    GameWorld fresh;
    fresh.frameSeconds = GetParam();
    fresh.levels.add(1);
    fresh.store.setInt("level", 28);
    fresh.store.setInt("DamageUpgradeLevel", c.damageLevel);
    fresh.build();
    // Set after the build, when the shop exists, and before the block is made, so the growth uses
    // a known step.
    fresh.shop->damageUpgradeStep = 5;
    fresh.frame();
    HexBlock& block = gametest::makeHexBlock(fresh.scene, 40, {0, 0, 5});
    fresh.frame();
    const double firstRun = fresh.scene.clock().time();
    EXPECT_EQ(gametest::labelText(block.vText), "") << c.damageLevel;
    // Frame times add up with small rounding errors. Without the 1e-9, a sum just under 0.2 would
    // pass the loop once more and expect an empty label after the number has appeared.
    while (fresh.scene.clock().time() - firstRun < 0.2 - 1e-9) {
      EXPECT_EQ(gametest::labelText(block.vText), "") << "empty for 0.2 s";
      fresh.frame();
    }
    EXPECT_EQ(block.value, c.shown) << c.damageLevel;
    EXPECT_EQ(gametest::labelText(block.vText), std::to_string(c.shown)) << c.damageLevel;
  }
}

INSTANTIATE_TEST_SUITE_P(Frames, HexBlockOnTrack, testing::Values(1.0 / 60.0, 1.0 / 64.0));

}  // namespace
