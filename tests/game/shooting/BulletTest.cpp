/*
 * Fires pooled bullets in a built scene and follows them until they turn inactive, either because
 * their range has run out or because they touched a target. The squad's distance is a flight time
 * in seconds, and the tests choose it to be short when the range is under test and long when a hit
 * is. Bullets and splashes both come from the shared pool, so a copy's active flag tells whether
 * it is in use. Damage is read from the target's remaining value.
 */
#include <gtest/gtest.h>

#include "game/flow/AlphaBarrier.h"
#include "game/support/GameWorld.h"
#include "game/targets/Enemy.h"
#include "game/targets/HexBlock.h"

using namespace platform;
using game::Bullet;
using gametest::GameWorld;

namespace {

struct BulletFlight : testing::Test {
  GameWorld world;

  void SetUp() override {
    // At 1/64 s a frame this is 0.125 units per frame, the step behind the distances and frame
    // counts below.
    world.bulletSpeed = 8.0f;
    world.levels.add(2);
    world.store.setInt("level", 2);
    world.build();
    world.frame();
  }

  /// Fires one bullet as a shooter does: placed, given damage and colour, turned active.
  Object& fire(const Vec3& at, const Vec3& euler, std::shared_ptr<Material> colour) {
    // The pool does not reserve the copy it returns; only setActive(true) takes it. Activation
    // therefore comes last, once position, damage and colour are in place, because the trail picks
    // up the body colour at that moment.
    Object* bullet = world.pool->GetPooledObject("Bullet");
    EXPECT_NE(bullet, nullptr);
    bullet->transform().setPosition(at);
    bullet->transform().setEulerAngles(euler);
    bullet->getComponent<Bullet>()->damage = 9;
    Bullet::bodyOf(*bullet)->setSharedMaterial(std::move(colour));
    bullet->setActive(true);
    return *bullet;
  }

  Object& target(const char* tag, const Vec3& at) {
    Object& object = world.scene.createObject(tag);
    object.setTag(tag);
    object.transform().setPosition(at);
    auto& box = object.addComponent<BoxCollider>();
    box.setTrigger(true);
    return object;
  }

  // Returns the first splash in use, or null when there is none. Finished splashes stay in the
  // pool as inactive copies, so the tag alone would not be enough.
  Object* activeSplat() {
    for (const auto& copy : world.pool->pooledObjects()) {
      if (copy->compareTag("Splat") && copy->activeSelf()) {
        return copy.get();
      }
    }
    return nullptr;
  }
};

TEST_F(BulletFlight, FliesAlongItsForwardAxisForTheRangeAndReturnsToThePool) {
  world.squad->distance = 0.25f;  // 16 frames of 1/64 s
  Object& bullet = fire({0, 1, 0}, {0, 90, 0}, Material::make({1, 0, 0, 1}));
  int moving = 0;
  float lastX = 0.0f;
  // A frame counts only if the bullet is still active after it, so the 16th frame, which ends the
  // flight, is left out and lastX is 15 * 0.125 = 1.875. The limit of 100 ends the loop if the
  // bullet never stops.
  while (bullet.activeSelf() && moving < 100) {
    world.frame();
    if (bullet.activeSelf()) {
      ++moving;
      lastX = bullet.transform().position().x;
    }
  }
  EXPECT_EQ(moving, 15) << "it stops once 0.25 s have passed since it was fired";
  EXPECT_NEAR(lastX, 8.0f * 15.0f / 64.0f, 1e-4f) << "turned toward +x";
  EXPECT_NEAR(bullet.transform().position().z, 0.0f, 1e-5f);
  EXPECT_EQ(world.pool->GetPooledObject("Bullet"), &bullet) << "free again";
}

TEST_F(BulletFlight, WithNoRangeItTurnsInactiveInItsFirstFrameWithoutMoving) {
  world.squad->distance = 0.0f;
  Object& bullet = fire({2, 1, 3}, {0, 0, 0}, Material::make({1, 0, 0, 1}));
  world.frame();
  EXPECT_FALSE(bullet.activeSelf());
  EXPECT_EQ(bullet.transform().position(), Vec3(2, 1, 3));
}

TEST_F(BulletFlight, ARangeGateActsOnBulletsInFlight) {
  world.squad->distance = 1.0f;
  Object& bullet = fire({0, 0, 0}, {0, 0, 0}, Material::make({1, 0, 0, 1}));
  world.frames(4);
  // Four frames are 0.0625 s of flight, already more than the new range, so the next frame must
  // end it. This holds only if the bullet reads the squad's distance as it flies instead of
  // keeping the value from when it was fired.
  world.squad->distance = 0.05f;
  world.frame();
  EXPECT_FALSE(bullet.activeSelf());
}

TEST_F(BulletFlight, TheTrailTakesTheBodyColourAndStartsEmptyEveryTime) {
  world.squad->distance = 0.5f;
  Object& bullet = fire({0, 0, 0}, {0, 0, 0}, Material::make({0.2f, 0.4f, 0.6f, 1}));
  auto* trail = bullet.getComponent<TrailRenderer>();
  world.frames(10);
  // The trail keeps the body's red, green and blue but has an alpha of 0.75. It needs its own
  // material for that, since changing the shared one would alter the body too.
  EXPECT_EQ(trail->color(), Vec4(0.2f, 0.4f, 0.6f, 0.75f));
  EXPECT_NE(trail->material, bullet.getComponent<Bullet>()->sharedMaterial) << "its own copy";
  // Makes sure there are points to clear before the bullet is used again.
  EXPECT_GT(trail->pointCount(), 1u);
  bullet.setActive(false);

  Object& again = fire({5, 0, 0}, {0, 0, 0}, Material::make({0.9f, 0.1f, 0.1f, 1}));
  ASSERT_EQ(&again, &bullet);
  // No frame has run since the second shot, so both the clearing and the new colour must come from
  // the activation itself.
  EXPECT_EQ(trail->pointCount(), 0u) << "no streak from where it flew last";
  EXPECT_EQ(trail->color(), Vec4(0.9f, 0.1f, 0.1f, 0.75f));
}

TEST_F(BulletFlight, HitsTheFirstTargetAndSplashesInItsColour) {
  world.squad->distance = 2.0f;
  Object& block = target("Hexagon", {0, 0, 2});
  auto& hex = block.addComponent<game::HexBlock>();
  // High enough for the block to outlast both hits: 100 - 18 leaves 82.
  hex.value = 100;
  auto colour = Material::make({0.3f, 0.7f, 0.2f, 1});
  Object& bullet = fire({0, 0, 0}, {0, 0, 0}, colour);
  Object& second = fire({0, 0, -0.5f}, {0, 0, 0}, colour);
  // Thirty frames carry a bullet 3.75 units, enough for both to reach the block at z 2. The range
  // of 2 s would take 128 frames, so a bullet inactive by now was stopped by the hit.
  world.frames(30);
  EXPECT_FALSE(bullet.activeSelf());
  EXPECT_FALSE(second.activeSelf());
  EXPECT_EQ(hex.value, 100 - 2 * 9) << "each bullet deals its full damage";
  EXPECT_LT(bullet.transform().position().z, 2.5f) << "stopped at the block";

  Object* splat = nullptr;
  int splats = 0;
  // Counts the splash copies whether active or not, and keeps the last one for the colour check.
  // The colour has to reach the child emitter as well as the root.
  for (const auto& copy : world.pool->pooledObjects()) {
    if (copy->compareTag("Splat")) {
      ++splats;
      splat = copy.get();
    }
  }
  EXPECT_EQ(splats, 2);
  ASSERT_NE(splat, nullptr);
  EXPECT_EQ(splat->getComponent<ParticleEmitter>()->startColor, colour->color);
  EXPECT_EQ(splat->child(0)->getComponent<ParticleEmitter>()->startColor, colour->color);
}

TEST_F(BulletFlight, TagsDecideWhichTargetIsHurtAndEveryContactSplashes) {
  world.squad->distance = 2.0f;
  struct Case {
    const char* tag;
    bool withHex;
    bool withEnemy;
    int hexDamage;
    int enemyDamage;
  };
  // A block without its behaviour takes nothing; a tag picks the behaviour it calls.
  for (const Case c : {Case{"Hexagon", false, false, 0, 0}, Case{"Hexagon", true, true, 9, 0},
                       Case{"Enemy", false, true, 0, 9}, Case{"Enemy", true, false, 0, 0},
                       Case{"Untagged", true, true, 0, 0}}) {
    // The bullet covers 2.5 units in the 20 frames below, so it reaches this target well before
    // its range ends.
    Object& thing = target(c.tag, {0, 0, 1.5f});
    auto* hex = c.withHex ? &thing.addComponent<game::HexBlock>() : nullptr;
    auto* enemy = c.withEnemy ? &thing.addComponent<game::Enemy>() : nullptr;
    if (hex != nullptr) {
      hex->value = 50;
    }
    if (enemy != nullptr) {
      enemy->value = 50;
    }
    world.frame();  // their first run
    Object& bullet = fire({0, 0, 0}, {0, 0, 0}, Material::make({1, 1, 0, 1}));
    world.frames(20);
    EXPECT_FALSE(bullet.activeSelf()) << c.tag;
    // A behaviour that was not added counts as no damage, so one comparison serves each mix of tag
    // and behaviour.
    EXPECT_EQ(hex != nullptr ? 50 - hex->value : 0, c.hexDamage) << c.tag;
    EXPECT_EQ(enemy != nullptr ? 50 - enemy->value : 0, c.enemyDamage) << c.tag;
    EXPECT_NE(activeSplat(), nullptr) << c.tag;
    thing.destroy();
    // Puts the splash and the bullet back, otherwise activeSplat() could find this case's splash
    // during the next one.
    for (const auto& copy : world.pool->pooledObjects()) {
      copy->setActive(false);
    }
    world.frame();
  }
}

TEST_F(BulletFlight, LetterCardsBreakOnlyAfterTheFinishForABigEnoughLetter) {
  world.squad->distance = 2.0f;  // far beyond the card: a bullet that stops has hit it
  world.members[0]->letterIndex = 3;
  Object& card = target("AlphaBarrier", {0, 0, 1.5f});
  auto& barrier = card.addComponent<game::AlphaBarrier>();
  barrier.index = 3;
  world.frame();
  const auto shoot = [&] {
    Object& bullet = fire({0, 0, 0}, {0, 0, 0}, Material::make({1, 1, 1, 1}));
    // Stops at the hit or after 30 frames, far short of the 128 the range allows.
    for (int i = 0; i < 30 && bullet.activeSelf(); ++i) {
      world.frame();
    }
    EXPECT_FALSE(bullet.activeSelf());
    EXPECT_NE(activeSplat(), nullptr) << "every hit splashes";
  };

  shoot();
  EXPECT_FALSE(barrier.isUsed) << "not before the squad counts as finished";

  world.squad->playFinishedLevel = true;
  barrier.index = 4;
  shoot();
  EXPECT_FALSE(barrier.isUsed) << "letter 3 does not break a card of 4";

  // An equal index is enough: letter 3 breaks a card of 3, though it left the card of 4 whole.
  barrier.index = 3;
  shoot();
  EXPECT_TRUE(barrier.isUsed);
  // The Ref turns false once the object is destroyed, so the card can still be asked about after
  // its removal, when the plain reference may no longer be used.
  const Ref<Object> cardRef = card;
  EXPECT_TRUE(cardRef) << "still there for a moment";
  world.run(0.11);
  EXPECT_FALSE(cardRef) << "removed 0.1 s after it broke";
}

}  // namespace
