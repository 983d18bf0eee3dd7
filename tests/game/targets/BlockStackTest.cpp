/*
 * Checks how a block stack chooses its first colour from its level, and how it gives its child
 * blocks doubling values and consecutive colours and drops the blocks it doesn't need. The fixture
 * has already run one frame, so a stack made in a test gets its first run on the next frame. The
 * track tests run at two frame lengths, so the waits must hold for both.
 */
#include <gtest/gtest.h>

#include "game/targets/TargetPieces.h"

using namespace platform;
using game::BlockStack;
using gametest::GameWorld;

namespace {

TEST(BlockStackColours, StartAtHalfTheLevelHeldSoThatThreeBlocksFitTheList) {
  struct Case {
    std::int32_t level;
    std::int64_t count;
    std::int32_t first;
  };
  // Half the level, truncated, is held between 0 and count - 3: level 20 of 8 colours gives 10,
  // held to 5, while 2 colours would give -1, held to 0.
  for (const Case c : {Case{0, 8, 0}, Case{1, 8, 0}, Case{3, 8, 1}, Case{10, 8, 5}, Case{20, 8, 5},
                       Case{20, 3, 0}, Case{4, 2, 0}, Case{-6, 8, 0}}) {
    EXPECT_EQ(BlockStack::firstMaterial(c.level, c.count), c.first)
        << "level " << c.level << ", " << c.count << " colours";
  }
}

struct StackOnTrack : testing::TestWithParam<double> {
  GameWorld world;

  void SetUp() override {
    world.frameSeconds = GetParam();
    world.build();
    world.frame();
  }
};

TEST_P(StackOnTrack, GivesDoublingValuesAndConsecutiveColoursAndRemovesTheUnusedBlocks) {
  struct Case {
    std::int32_t level;
    std::int32_t blockNumber;
    std::vector<std::int32_t> values;
    std::size_t firstColour;
  };
  for (const Case& c : {Case{3, 3, {8, 16, 32}, 1}, Case{0, 2, {1, 2}, 0},
                        Case{12, 3, {4096, 8192, 16384}, 5}, Case{1, 5, {2, 4, 8, 16, 32}, 0}}) {
    BlockStack& stack = gametest::makeStack(world.scene, c.level, c.blockNumber, 5);
    // Held as Refs because a Ref turns false once its block is removed, which the last loop relies
    // on.
    std::vector<Ref<Object>> blocks;
    for (Object* child : stack.object().children()) {
      blocks.emplace_back(child);
    }
    world.frame();
    const auto& colours = world.registry->blockStackMaterials;
    for (std::size_t i = 0; i < c.values.size(); ++i) {
      const auto* enemy = blocks[i]->getComponent<game::Enemy>();
      EXPECT_EQ(enemy->value, c.values[i]) << "level " << c.level << ", block " << i;
      EXPECT_EQ(enemy->moneyBonus, game::Enemy::payoutFor(c.values[i]))
          << "the stack runs first, so the payout follows its value";
      EXPECT_EQ(blocks[i]->getComponent<MeshRenderer>()->sharedMaterial(),
                colours[(c.firstColour + i) % colours.size()])
          << "level " << c.level << ", block " << i;
    }
    world.run(0.05);
    EXPECT_TRUE(blocks.back()) << "unused blocks stay for 0.1 s";
    world.run(0.07);
    for (std::size_t i = 0; i < blocks.size(); ++i) {
      EXPECT_EQ(static_cast<bool>(blocks[i]), i < c.values.size()) << "level " << c.level;
    }
    // Clears the track, so the next case starts without this stack.
    stack.object().destroy();
    world.frame();
  }
}

TEST_P(StackOnTrack, AStackOfNoBlocksRemovesThemAll) {
  BlockStack& stack = gametest::makeStack(world.scene, 2, 0, 3);
  world.frame();
  world.run(0.12);
  EXPECT_EQ(stack.object().childCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Frames, StackOnTrack, testing::Values(1.0 / 60.0, 1.0 / 64.0));

}  // namespace
