/*
 * Drives a checkpoint wall through its three jobs: setting its orphans loose at its first run,
 * testing the squad's biggest letter when something enters, and raising its level when a
 * starting-letter event arrives. The fixture fills the store before it builds the world, and each
 * test makes its wall and runs a frame before using it. Entries are simulated by calling onTrigger
 * directly with a passer's collider, so no physics contact is needed. The wall's label shows 2 to
 * the power of level + 1.
 */
#include <gtest/gtest.h>

#include "game/targets/CheckPoint.h"
#include "game/targets/TargetPieces.h"

using namespace platform;
using game::CheckPoint;
using gametest::GameWorld;

namespace {

struct Checkpoint : testing::TestWithParam<double> {
  GameWorld world;
  Collider* visitor = nullptr;

  void build(std::int32_t level = 2, std::int32_t startingLetter = 0, int members = 1) {
    world.frameSeconds = GetParam();
    world.memberCount = members;
    world.levels.add(game::GameManager::templateNumber(level));
    world.store.setInt("level", level);
    world.store.setInt("LevelIndex", startingLetter);
    world.store.setInt("Gem", 100);
    world.build();
    Object& passer = world.scene.createObject("Passer");
    visitor = &passer.addComponent<BoxCollider>();
  }
  /// A wall of `level` across the track at z = 10, with a post that outlives it.
  CheckPoint& wall(std::int32_t level) {
    Object& root = world.scene.createObject("CheckPoint");
    root.transform().setPosition({0, 1, 10});
    root.transform().setLocalScale({6, 2, 0.3f});
    root.addComponent<MeshRenderer>().mesh = builtinMesh("box");
    root.addComponent<BoxCollider>().setTrigger(true);
    root.addComponent<MeshFracture>();
    auto& checkpoint = root.addComponent<CheckPoint>();
    checkpoint.level = level;
    checkpoint.vText = gametest::worldLabel(world.scene, root);
    Object& post = world.scene.createObject("Post", &root);
    // Half a unit under a parent scaled by 6 puts the post at world x = 3 with a scale of 6, the
    // numbers that must survive when it is set loose.
    post.transform().setLocalPosition({0.5f, 0, 0});
    checkpoint.orphans.emplace_back(post);
    return checkpoint;
  }
  [[nodiscard]] static const std::string& shown(const CheckPoint& checkpoint) {
    return checkpoint.vText->text;
  }
};

TEST_P(Checkpoint, ShowsItsNumberAndSetsItsOrphansLooseWhereTheyStand) {
  build();
  CheckPoint& checkpoint = wall(3);
  const Ref<Object> post = checkpoint.orphans[0];
  world.frame();
  // Level 3 reads as 2^(3 + 1) = 16.
  EXPECT_EQ(shown(checkpoint), "16");
  EXPECT_FALSE(checkpoint.isUsed);
  ASSERT_TRUE(post);
  EXPECT_EQ(post->parent(), nullptr);
  EXPECT_NEAR(post->transform().position().x, 3.0f, 1e-5f) << "kept its world placement";
  EXPECT_NEAR(post->transform().localScale().x, 6.0f, 1e-5f);
}

TEST_P(Checkpoint, ABiggestLetterThatReachesTheLevelShattersTheWall) {
  build(2, 0, 2);
  CheckPoint& checkpoint = wall(3);
  const Ref<Object> self = checkpoint.object();
  const Ref<Object> post = checkpoint.orphans[0];
  world.frame();
  // Only the second member is raised, so the wall has to look at the biggest letter and not at the
  // lead's.
  world.members[1]->setIndex(3);
  const std::size_t before = world.scene.objectCount();
  checkpoint.onTrigger(*visitor);  // whatever enters, the squad is tested
  world.frame();
  EXPECT_FALSE(self) << "a biggest letter equal to the level passes";
  // The wall and its label leave the scene, which takes 2 off the count. The post was already
  // loose and stays, so anything above before - 2 must be new pieces.
  EXPECT_GT(world.scene.objectCount(), before - 2) << "its pieces fly";
  EXPECT_EQ(world.player->childCount(), 2u);
  world.run(4.0);
  ASSERT_TRUE(post) << "the orphan outlives the wall";
  EXPECT_NEAR(post->transform().position().x, 3.0f, 1e-5f);
}

TEST_P(Checkpoint, ATooHardWallTakesTheLeadOnceAndStillShattersLater) {
  build(2, 0, 3);
  CheckPoint& checkpoint = wall(2);
  world.frame();
  const Ref<Object> lead = world.members[0]->object();
  for (game::ShootManager* member : world.members) {
    // One below the wall's level of 2, so no member is big enough to pass.
    member->setIndex(1);
  }
  // The first entry marks the wall used and takes the lead; the mark keeps the next two from
  // taking anyone else.
  for (int entered = 0; entered < 3; ++entered) {
    checkpoint.onTrigger(*visitor);
  }
  EXPECT_TRUE(checkpoint.isUsed);
  EXPECT_EQ(world.player->childCount(), 2u) << "three members entering cost exactly one";
  EXPECT_EQ(lead->parent(), nullptr) << "the lead is the one it takes";
  // Raising one survivor to the wall's own level is enough, since equal passes. The used mark only
  // stops the wall from taking members.
  world.members[2]->setIndex(2);
  checkpoint.onTrigger(*visitor);
  EXPECT_TRUE(checkpoint.object().isDestroying())
      << "used, it still lets a big enough squad through";
  EXPECT_EQ(world.player->childCount(), 2u);
}

TEST_P(Checkpoint, WithoutAStartingLetterNoEventComesAndAPurchaseAddsOne) {
  build(2, 0);
  CheckPoint& checkpoint = wall(1);
  world.frame();
  // Waits past the 0.2 s after which the delayed starting-letter event would have come.
  world.run(0.3);
  EXPECT_EQ(checkpoint.level, 1) << "a starting letter of 0 sends nothing";
  world.shop->purchaseIndex2048Upgrade();
  EXPECT_EQ(world.squad->letterIndex, 1);
  EXPECT_EQ(checkpoint.level, 2);
  EXPECT_EQ(shown(checkpoint), "8");
}

TEST_P(Checkpoint, AStoredStartingLetterAndAPurchaseBothAdd) {
  build(2, 2);
  CheckPoint& checkpoint = wall(1);
  world.frame();
  EXPECT_EQ(checkpoint.level, 1);
  world.run(0.3);
  EXPECT_EQ(checkpoint.level, 3) << "the delayed event adds the stored letter";
  // The purchase raises the stored letter from 2 to 3 and the event carries that whole new letter,
  // not the difference. The wall adds whatever it is told, so 3 + 3 = 6, shown as 2^7 = 128.
  world.shop->purchaseIndex2048Upgrade();
  EXPECT_EQ(world.squad->letterIndex, 3);
  EXPECT_EQ(checkpoint.level, 6) << "the purchase adds the new letter on top: 2 + 3 in all";
  EXPECT_EQ(shown(checkpoint), "128");
}

TEST_P(Checkpoint, OnLevel28TheFreeLetterReachesWallsByWhenTheyStartListening) {
  world.frameSeconds = GetParam();
  world.levels.add(1);
  world.store.setInt("level", 28);
  CheckPoint& early = wall(0);  // first runs before the squad: hears both raises
  build(28);
  CheckPoint& late = wall(0);  // first runs after the squad's raise at once
  // Both walls have their first run in this frame, in the order they were created. Only the early
  // one is already listening when the squad raises the event, so it alone goes from 0 to 1 here.
  world.frame();
  EXPECT_EQ(early.level, 1);
  EXPECT_EQ(late.level, 0);
  world.run(0.3);
  EXPECT_EQ(world.squad->letterIndex, 1);
  EXPECT_EQ(early.level, 2) << "raised at once and 0.2 s later";
  EXPECT_EQ(late.level, 1);
  EXPECT_EQ(shown(late), "4");
}

INSTANTIATE_TEST_SUITE_P(Frames, Checkpoint, testing::Values(1.0 / 60.0, 1.0 / 64.0));

}  // namespace
