/*
 * Checks what the squad does when its members touch things: an equal letter is merged into the
 * lead, a different one is punched away and leaves a copy, and a hazard knocks the member out. The
 * fixture builds a GameWorld and gives the members hitboxes; most tests then make a contact by
 * hand, pass it to the squad's onCollision and step frames to see the outcome, while the last test
 * lets the physics find the contact. start() has to run first, because the squad and its members
 * do not exist before it. The suite runs at two frame lengths, so the timed checks sit far enough
 * from each deadline to hold at both.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/targets/TargetPieces.h"
#include "platform/physics/Collision.h"
#include "platform/random/Random.h"

using namespace platform;
using game::ShootManager;
using gametest::GameWorld;

namespace {

// The test parameter is the frame length in seconds. start() copies it into the world, so the same
// test body is stepped at each rate.
struct Formation : testing::TestWithParam<double> {
  GameWorld world;

  /// A squad of `members` at letter index 0 standing on level 2, every member
  /// with its collider on a child, as the shooter template has it.
  void start(int members = 1) {
    // A fixed seed makes random draws repeat from one run to the next.
    Random::seed(5);
    world.frameSeconds = GetParam();
    world.memberCount = members;
    // GameWorld writes templates for levels 0 and 1 only, so the template for level 2 has to be
    // added to match the number stored below. Both must be in place before build().
    world.levels.add(2);
    world.store.setInt("level", 2);
    world.build();
    for (ShootManager* member : world.members) {
      // makeMember() gives a member no collider, and touch() relies on finding this child by its
      // name.
      Object& hitbox = world.scene.createObject("Hitbox", &member->object());
      hitbox.setTag("Letter");
      hitbox.addComponent<BoxCollider>().setCenter({0.0f, 0.5f, 0.0f});
    }
    world.frame();
  }
  // Valid only after start(), since the member list is empty until then.
  ShootManager& lead() { return *world.members[0]; }
  // Searches direct children only and goes by the name start() gives them.
  static Collider& hitboxOf(const ShootManager& member) {
    for (Object* child : member.object().children()) {
      if (child->name() == "Hitbox") {
        return *child->getComponent<BoxCollider>();
      }
    }
    ADD_FAILURE() << "no hitbox";
    return *member.getComponent<BoxCollider>();
  }
  // Gravity is off so the shooter stays where it was put. The default place, 6 units ahead, keeps
  // it clear of the squad, which leaves touch() to decide when they meet. The call also costs one
  // frame of game time.
  ShootManager& loose(std::int32_t level, const Vec3& at = {0, 0, 6}) {
    ShootManager& shooter = gametest::makeLooseShooter(world.scene, level, at);
    shooter.getComponent<Rigidbody>()->setUseGravity(false);
    world.frame();
    return shooter;
  }
  // The tag doubles as the object's name. It gets no Rigidbody, so a contact built from it carries
  // no body, as with fixed scenery.
  Object& thing(const char* tag, const Vec3& at = {0, 0.5f, 3}) {
    Object& other = world.scene.createObject(tag);
    other.setTag(tag);
    other.transform().setPosition(at);
    other.addComponent<BoxCollider>();
    return other;
  }
  /// The physics telling the squad that `member` touched `other`.
  void touch(const ShootManager& member, Object& other) {
    // Both colliders may sit below the object they belong to: the member's is on its hitbox child,
    // the other's is searched for down the hierarchy, inactive objects included. The body, in
    // contrast, is taken from the object passed in.
    Collider& own = hitboxOf(member);
    Collider& theirs = *other.getComponentInChildren<Collider>(true);
    // The collision is given the address of this local with a count of one, so the point has to
    // stay alive until onCollision returns.
    const ContactPoint point{other.transform().position(), {0, 0, -1}, -0.01f, &own, &theirs};
    const Collision bump{
        &theirs.object(), &theirs, other.getComponent<Rigidbody>(), &own, {&point, 1}};
    world.squad->onCollision(bump);
  }
  // Walks down from the scene roots, inactive objects included, so copies waiting to be used are
  // counted too. Squad members are met on the way but lack the "Shooter" tag. Objects already
  // marked for destruction are left out, even though they may still be in the scene.
  [[nodiscard]] std::vector<ShootManager*> looseShooters() const {
    std::vector<ShootManager*> found;
    for (Object* root : world.scene.roots()) {
      std::vector<ShootManager*> shooters;
      root->getComponentsInChildren(shooters, true);
      for (ShootManager* shooter : shooters) {
        if (shooter->object().compareTag("Shooter") && !shooter->object().isDestroying()) {
          found.push_back(shooter);
        }
      }
    }
    return found;
  }
  [[nodiscard]] static const std::string& shown(const ShootManager& shooter) {
    return shooter.valueTexts[0]->text;
  }
  // Looks for an active pooled copy by tag, which works because makeEffect() uses one key as both
  // name and tag.
  [[nodiscard]] bool effectShowing(const char* key) const {
    for (const auto& copy : world.pool->pooledObjects()) {
      if (copy && copy->activeSelf() && copy->compareTag(key)) {
        return true;
      }
    }
    return false;
  }
};

TEST_P(Formation, AnEqualLetterMergesIntoTheLeadAfterOneFrameWithinTheMergeTime) {
  start(2);
  lead().setIndex(1);
  ShootManager& touching = *world.members[1];
  // The toucher has the newcomer's letter, 2, while the lead has 1. This shows that the match is
  // made with the toucher but the lead is raised: it goes from 1 to 2 and the toucher stays at 2.
  touching.setIndex(2);
  world.squad->fireType = 2;  // handed to the members by the merge
  // A Ref turns empty once its object is destroyed, so it can still be asked about an object that
  // is gone, where a plain reference would dangle.
  const Ref<Object> kid = loose(2).object();
  touch(touching, *kid);
  // No frame has run since the touch, so these checks cover what onCollision does at once; the
  // move into the lead comes a frame later.
  EXPECT_FALSE(kid->getComponent<game::DestroyAtCollision>()->myCollider->enabled());
  EXPECT_TRUE(kid->getComponent<Rigidbody>()->isDestroying()) << "its body goes";
  for (ShootManager* member : world.members) {
    EXPECT_EQ(member->animator->currentState(), "run");
    EXPECT_EQ(member->activePlayerTurrets, member->dualShotTurrets);
  }
  EXPECT_EQ(kid->parent(), nullptr) << "nothing moves before the next frame";

  world.frame();
  ASSERT_TRUE(kid);
  EXPECT_EQ(kid->parent(), &lead().object())
      << "the equal letter goes into the lead, not the toucher";
  EXPECT_EQ(kid->getComponent<ShootManager>(), nullptr) << "it is a member no more";
  // run() rounds up to whole frames: this is 3 frames or 0.05 s at 1/60, and 4 frames or 0.0625 s
  // at 1/64. Both stop short of the 0.065 s merge time, and the next 2 frames pass it at either
  // rate.
  world.run(0.05);
  EXPECT_TRUE(kid->activeSelf());
  EXPECT_EQ(lead().letterIndex, 1);
  world.run(0.03);
  EXPECT_FALSE(kid->activeSelf()) << "hidden after 0.065 s";
  EXPECT_EQ(kid->transform().localPosition(), Vec3(0.0f));
  EXPECT_EQ(lead().letterIndex, 2);
  EXPECT_EQ(shown(lead()), "8");
  EXPECT_EQ(touching.letterIndex, 2);
  EXPECT_FALSE(lead().canRotate) << "the lead spins";
  EXPECT_TRUE(effectShowing("MergeSplat"));
  world.run(0.2);
  EXPECT_FALSE(kid) << "gone 0.1 s after it was hidden";
  EXPECT_EQ(world.player->childCount(), 2u) << "a merge never adds a member";
}

TEST_P(Formation, AnotherLetterIsPunchedAwayAndItsCopyCanBeMetAgain) {
  start();
  lead().setIndex(1);
  // The letters step down until they match the lead's 1: the newcomer goes from 3 to 2 and leaves
  // a copy at 2, that copy goes to 1 and leaves one at 1, and the third touch merges, raising the
  // lead to 2.
  ShootManager& newcomer = loose(3);
  const Ref<Object> kid = newcomer.object();
  touch(lead(), *kid);
  EXPECT_EQ(shown(newcomer), "8") << "it flies off one letter lower";
  EXPECT_TRUE(effectShowing("PunchParticle"));
  std::vector<ShootManager*> left = looseShooters();
  ASSERT_EQ(left.size(), 2u);
  // The order of the list is not relied on; the copy is whichever entry is not the newcomer.
  ShootManager& copy = *(left[0] == &newcomer ? left[1] : left[0]);
  const Ref<Object> copyRef = copy.object();
  EXPECT_EQ(copy.letterIndex, 2);
  EXPECT_FALSE(copy.getComponent<game::BlockSetup>()->enabled()) << "keeps the lowered letter";
  ASSERT_NE(copy.getComponent<Rigidbody>(), nullptr) << "the copy keeps a body";
  EXPECT_FALSE(copy.getComponent<Rigidbody>()->isDestroying());
  EXPECT_FALSE(copy.getComponent<game::DestroyAtCollision>()->myCollider->enabled());

  world.run(0.25);
  EXPECT_FALSE(copy.getComponent<game::DestroyAtCollision>()->myCollider->enabled());
  world.run(0.1);
  EXPECT_TRUE(copy.getComponent<game::DestroyAtCollision>()->myCollider->enabled())
      << "it can be met again after 0.3 s";
  EXPECT_TRUE(copy.getComponent<Rigidbody>()->useGravity());
  world.run(0.5);
  EXPECT_NEAR(copy.transform().position().z, 6.0f + 3.25f, 1e-4f) << "slid into the squad's path";
  ASSERT_TRUE(kid);
  EXPECT_GT(kid->transform().position().x, 0.3f) << "off on the player's side of the centre";
  // The four runs since the touch add up to at least 1.2 s, past the 1.15 s jump. At the check
  // before this one only about 0.86 s had gone by, so the newcomer was still in flight.
  world.run(0.35);
  EXPECT_FALSE(kid) << "gone when its jump of 1.15 s ends";

  touch(lead(), copy.object());
  left = looseShooters();
  ASSERT_EQ(left.size(), 2u) << "the copy flies off and leaves a copy of its own";
  ShootManager& second = *(left[0] == &copy ? left[1] : left[0]);
  EXPECT_EQ(shown(second), "4");
  // Waits out the 0.3 s in which a fresh copy cannot be met.
  world.run(0.35);
  touch(lead(), second.object());
  world.run(0.2);
  EXPECT_EQ(lead().letterIndex, 2) << "the last copy matched the lead and merged";
  world.run(1.2);
  EXPECT_FALSE(copyRef);
  EXPECT_TRUE(looseShooters().empty());
}

TEST_P(Formation, ASplitCopyMadeAtLoadTakesTheNewcomersNameLetterAndPlace) {
  start();
  lead().setIndex(1);
  // The track as loaded: its loose shooter is the model of the copies made ahead.
  Object& track = world.scene.createObject("Track");
  gametest::makeLooseShooter(world.scene, 0, {3, 0, 40}).object().setParent(&track);
  world.squad->prepareSplitCopies(track);
  ShootManager& newcomer = loose(3);
  newcomer.object().setName("Loose7");
  world.frame();
  // Counted after the newcomer exists and just before the touch, so a copy created during the
  // split would raise the number.
  const std::size_t objects = world.scene.objectCount();
  touch(lead(), newcomer.object());
  EXPECT_EQ(world.scene.objectCount(), objects) << "the copy was made at load";
  ShootManager* copy = nullptr;
  for (ShootManager* shooter : looseShooters()) {
    // The track's own shooter and the unused copies are loose shooters as well. Being active and
    // bearing the newcomer's name singles out the copy put into play.
    if (shooter != &newcomer && shooter->object().activeInHierarchy() &&
        shooter->object().name() == "Loose7") {
      copy = shooter;
    }
  }
  ASSERT_NE(copy, nullptr) << "an active copy under the newcomer's name";
  EXPECT_EQ(copy->letterIndex, 2);
  EXPECT_EQ(shown(*copy), "8");
  EXPECT_EQ(copy->object().parent(), nullptr);
  EXPECT_EQ(copy->transform().position(), Vec3(0, 0, 6));
  EXPECT_FALSE(copy->getComponent<game::BlockSetup>()->enabled()) << "keeps the lowered letter";
  EXPECT_FALSE(copy->getComponent<game::DestroyAtCollision>()->myCollider->enabled());
  EXPECT_FALSE(copy->getComponent<Rigidbody>()->useGravity());
  world.run(0.35);
  EXPECT_TRUE(copy->getComponent<game::DestroyAtCollision>()->myCollider->enabled())
      << "it can be met again after 0.3 s";
  EXPECT_TRUE(copy->getComponent<Rigidbody>()->useGravity());
  world.run(0.5);
  EXPECT_NEAR(copy->transform().position().z, 6.0f + 3.25f, 1e-4f) << "slid into the squad's path";
  EXPECT_EQ(copy->letterIndex, 2) << "its set-up never ran";
}

TEST_P(Formation, ATrackWithManyLooseShootersHasTwoSplitCopiesMadeAtLoadForEach) {
  start();
  lead().setIndex(1);
  Object& track = world.scene.createObject("Track");
  constexpr std::size_t kLoose = 5;  // ten copies, more than the six every track gets
  for (std::size_t i = 0; i < kLoose; ++i) {
    gametest::makeLooseShooter(world.scene, 0, {3, 0, 40.0f + 5.0f * float(i)})
        .object()
        .setParent(&track);
  }
  world.squad->prepareSplitCopies(track);
  std::vector<Ref<Object>> newcomers;
  // Ten newcomers stand half a unit apart, from z 6 to z 10.5. Their letter 3 differs from the
  // lead's 1, so each touch makes a split.
  for (std::size_t i = 0; i < 2 * kLoose; ++i) {
    newcomers.emplace_back(loose(3, {0, 0, 6.0f + 0.5f * float(i)}).object());
  }
  world.frame();
  // Loose shooters, the inactive copies made ahead among them.
  const std::size_t shooters = looseShooters().size();
  for (const Ref<Object>& newcomer : newcomers) {
    ASSERT_TRUE(newcomer);
    touch(lead(), *newcomer);
    // Only nine frames, about 0.15 s, separate the first touch from the last check. The punched
    // newcomers are still in their jump and still counted, so the total would grow only if a copy
    // were created.
    EXPECT_EQ(looseShooters().size(), shooters) << "every copy was made at load";
    world.frame();
  }
  world.run(1.2);  // the punched newcomers, a letter lower too, are gone
  std::size_t copies = 0;
  for (ShootManager* shooter : looseShooters()) {
    // The track's five shooters are active but have letter 0, and unused copies are inactive, so
    // neither is counted.
    if (shooter->object().activeInHierarchy() && shooter->letterIndex == 2) {
      ++copies;
    }
  }
  EXPECT_EQ(copies, 2 * kLoose) << "each split left its copy";
}

TEST_P(Formation, ANewcomerOfTheFirstLetterLeavesNoCopy) {
  start();
  lead().setIndex(3);
  const Ref<Object> kid = loose(0).object();
  touch(lead(), *kid);
  // Letter 0 has nothing below it for a copy to take. The one shooter found is the newcomer
  // itself, still flying off.
  EXPECT_EQ(looseShooters().size(), 1u);
  world.run(1.2);
  EXPECT_FALSE(kid);
  EXPECT_TRUE(looseShooters().empty());
  EXPECT_EQ(lead().letterIndex, 3);
}

TEST_P(Formation, WhatAlreadyHangsUnderThePlayerIsNoNewcomerAndNoMemberIsNotKnockedOut) {
  start(2);
  // Built to look like a newcomer, with the same tag and collider component, but placed under the
  // lead. Its place in the hierarchy is what must rule it out.
  Object& absorbed = world.scene.createObject("Absorbed", &lead().object());
  absorbed.setTag("Shooter");
  auto& box = absorbed.addComponent<BoxCollider>();
  absorbed.addComponent<game::DestroyAtCollision>().myCollider = box;
  touch(*world.members[1], absorbed);
  // The player itself and a current member are offered as new children; neither call may change
  // the squad.
  world.squad->addNewChild(*world.player, lead().object());
  world.squad->addNewChild(world.members[1]->object(), lead().object());
  world.run(0.5);
  EXPECT_TRUE(box.enabled()) << "a contact with it changes nothing";
  EXPECT_EQ(absorbed.parent(), &lead().object());
  EXPECT_EQ(lead().letterIndex, 0);
  EXPECT_EQ(world.player->childCount(), 2u);

  ShootManager& stranger = loose(0);
  // Neither object is a member: one is a loose root, the other hangs under the lead. Removing them
  // must not shrink the squad or fail the level.
  world.squad->deleteShooter(stranger.object(), "test");
  world.squad->deleteShooter(absorbed, "test");
  world.run(0.5);
  EXPECT_EQ(world.player->childCount(), 2u);
  EXPECT_EQ(stranger.object().parent(), nullptr);
  EXPECT_FALSE(world.failPanel->activeSelf());
}

TEST_P(Formation, ObstaclesEnemiesAndBlocksKnockTheTouchingMemberOut) {
  // Three of the five cases knock a member out, so four members leave one running and the level
  // does not fail midway.
  start(4);
  struct Case {
    const char* tag;
    bool knocksOut;
  };
  for (const Case c : {Case{"Obstacle", true}, Case{"Enemy", true}, Case{"Hexagon", true},
                       Case{"Untagged", false}, Case{"Floor", false}}) {
    // A knocked-out member leaves the player, so the child count gives the last one still running:
    // index 3, then 2, then 1. The two harmless cases both use index 0, the lead. Entries of
    // destroyed members stay in the list and must not be used.
    ShootManager& member = *world.members[world.player->childCount() - 1];
    const Ref<Object> ref = member.object();
    const Vec3 before = member.transform().position();
    Object& other = thing(c.tag);
    touch(member, other);
    world.run(0.4);
    ASSERT_TRUE(ref) << c.tag;
    EXPECT_EQ(ref->parent() == nullptr, c.knocksOut) << c.tag;
    if (c.knocksOut) {
      EXPECT_EQ(member.animator->currentState(), "idle") << c.tag;
      EXPECT_FALSE(member.enabled()) << c.tag << ": it no longer fires";
      EXPECT_NEAR(member.transform().position().z, before.z - 1.0f, 1e-4f) << c.tag;
      // 0.4 s and 4.5 s make about 4.9 s, just under the 5 s limit; the next 0.2 s crosses it.
      world.run(4.5);
      EXPECT_TRUE(ref) << c.tag << ": still there before 5 s";
      world.run(0.2);
      EXPECT_FALSE(ref) << c.tag << ": gone 5 s after the knock-out";
    }
    other.destroy();
  }
  EXPECT_EQ(world.player->childCount(), 1u);
  EXPECT_FALSE(world.failPanel->activeSelf()) << "one member is still running";
}

TEST_P(Formation, LosingTheLastMemberBeforeTheFinishFailsTheLevel) {
  start();
  world.game->StartGame();
  world.run(0.5);
  // Proves the player was moving, since the last check would also pass for a player that never
  // started.
  ASSERT_GT(world.player->getComponent<Rigidbody>()->velocity().z, 1.0f);
  touch(lead(), thing("Obstacle", world.player->transform().position()));
  world.run(0.5);
  EXPECT_TRUE(world.failPanel->activeSelf());
  EXPECT_FALSE(world.winPanel->activeSelf());
  const float z = world.player->transform().position().z;
  world.run(0.5);
  EXPECT_EQ(world.player->transform().position().z, z) << "the player stops";
}

TEST_P(Formation, AfterTheFinishTheLastKnockOutEndsTheLevelAndTheMemberStays) {
  start();
  world.game->StartGame();
  world.run(0.5);
  // Set by hand in place of running the whole track to the finish line.
  world.squad->playFinishedLevel = true;
  const Ref<Object> member = lead().object();
  touch(lead(), thing("Hexagon", world.player->transform().position()));
  // Longer than the 5 s after which a member knocked out before the finish is removed, so its
  // survival means something.
  world.run(6.0);
  EXPECT_FALSE(world.failPanel->activeSelf());
  EXPECT_TRUE(world.winPanel->activeSelf());
  EXPECT_EQ(world.store.getInt("level"), 3);
  EXPECT_TRUE(member) << "after the finish it stays where it lands";
}

TEST_P(Formation, ValueGatesChangeEveryMembersLetterAndARiseSpins) {
  start(2);
  lead().setIndex(1);
  world.members[1]->setIndex(3);
  world.run(0.5);
  // The lead would go from 1 to -2 and is held at 0, while the other goes from 3 to exactly 0.
  // Both then rise from 0 to 2.
  world.squad->amendLetterIndex(-3, false);
  EXPECT_EQ(lead().letterIndex, 0) << "never below the first letter";
  EXPECT_EQ(world.members[1]->letterIndex, 0);
  EXPECT_TRUE(lead().canRotate) << "a fall does not spin";
  world.squad->amendLetterIndex(2, true);
  for (ShootManager* member : world.members) {
    EXPECT_EQ(member->letterIndex, 2);
    EXPECT_FALSE(member->canRotate) << "a rise spins every member";
    EXPECT_EQ(shown(*member), "8");
  }
}

TEST_P(Formation, RunningIntoAnEqualLetterMergesItThroughThePhysics) {
  start();
  // Letter 0 equals the lead's starting letter. No touch() is called here: the running player has
  // to reach the shooter at z 3 by itself.
  ShootManager& newcomer = loose(0, {0, 0, 3});
  const Ref<Object> kid = newcomer.object();
  world.game->StartGame();
  world.run(1.5);
  EXPECT_FALSE(kid);
  EXPECT_EQ(lead().letterIndex, 1) << "the lead touched it and took it in";
  EXPECT_EQ(world.player->childCount(), 1u);
}

// 1/64 is exact in binary and 1/60 is not, so the timers are tried both with and without rounding
// drift.
INSTANTIATE_TEST_SUITE_P(Frames, Formation, testing::Values(1.0 / 60.0, 1.0 / 64.0));

}  // namespace
