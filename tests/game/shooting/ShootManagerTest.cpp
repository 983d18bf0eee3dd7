/*
 * Drives squad members inside a built GameWorld and checks what a change of letter, fire type or
 * fire rate does to them. The fixture builds the world, runs one frame and hands the first member
 * to the test, which calls it directly or lets frames pass. Letter changes go through setIndex()
 * or amendIndex() and show up in the text, material, damage and spin. Firing is checked from
 * outside, by active bullets, trace events and lastFireTime, with the squad's rate handed down
 * before the game starts.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/support/GameWorld.h"
#include "platform/core/Trace.h"

using namespace platform;
using game::ShootManager;
using gametest::GameWorld;

namespace {

struct Shooter : testing::Test {
  GameWorld world;
  ShootManager* member = nullptr;

  // The level and its number go in before build(), and the member is fetched after the first
  // frame. A setting that shapes the build, such as bulletsPooled, has to be set before this call.
  void start() {
    world.levels.add(2);
    world.store.setInt("level", 2);
    world.build();
    world.frame();
    member = world.members[0];
  }
  // The cast is unchecked, so it holds only while the first value text is a UiText.
  [[nodiscard]] const std::string& shown() const {
    return static_cast<UiText*>(member->valueTexts[0].get())->text;
  }
};

TEST_F(Shooter, ShowsItsLetterValueInTheSharedFormatAndTheLetterColourInCycle) {
  start();
  EXPECT_EQ(ShootManager::getValueDisplay(2048), "2K");
  EXPECT_EQ(ShootManager::getValueDisplay(-14), "-14");
  struct Case {
    std::int32_t index;
    const char* shown;
    std::size_t colour;
  };
  // The shown value is 2 to the power index + 1, and the colour is the index modulo 4: index 9
  // gives 1024, shown as "1K", in colour 1. Index 30 is 2^31, one more than a signed 32-bit number
  // holds, and must still read "2B". Index 127 pins the far end, where the text is the lowest
  // 32-bit value.
  for (const Case c :
       {Case{0, "2", 0}, Case{3, "16", 3}, Case{4, "32", 0}, Case{9, "1K", 1}, Case{10, "2K", 2},
        Case{19, "1M", 3}, Case{29, "1B", 1}, Case{30, "2B", 2}, Case{127, "-2147483648", 3}}) {
    member->setIndex(c.index);
    EXPECT_EQ(shown(), c.shown) << c.index;
    EXPECT_EQ(member->mat, world.registry->cubesMterials[c.colour]) << c.index;
    EXPECT_EQ(member->skm->sharedMaterial(), member->mat) << c.index;
  }
}

TEST_F(Shooter, DamageFollowsTheLetterTheBonusAndTheMinimum) {
  start();
  world.squad->minDamage = 20;
  // The first pair spells out its type and the other braces follow it. Indices 0 and 1 land on the
  // minimum of 20, while 2 and 9 lie above it and keep their own damage.
  for (const auto& [index, damage] : {std::pair{0, 20}, {1, 20}, {2, 24}, {9, 160}}) {
    member->setIndex(index);
    EXPECT_EQ(member->damage, damage) << index;
  }
  // Writing the bonus straight into the squad does not reach the member; updateDamage() picks it
  // up. The letter is still index 9 from the loop, so 160 + 7 = 167.
  world.squad->damageBonus = 7;
  member->updateDamage();
  EXPECT_EQ(member->damage, 167);
}

TEST_F(Shooter, ASecondMaterialRendererIsColouredOnlyWhenSet) {
  start();
  // A second renderer on the same object is not found by itself: it stays without a material until
  // mshr points at it, and is coloured at the next setIndex().
  auto& second = member->object().addComponent<MeshRenderer>();
  member->setIndex(1);
  EXPECT_EQ(second.sharedMaterial(), nullptr);
  member->mshr = &second;
  member->setIndex(2);
  EXPECT_EQ(second.sharedMaterial(), world.registry->cubesMterials[2]);
}

TEST_F(Shooter, FireTypesPickTheirTurretSets) {
  start();
  Object& left = world.scene.createObject("left", &member->object());
  Object& right = world.scene.createObject("right", &member->object());
  member->dualShotTurrets = {left, right};
  // The single turret sits between the two new ones, so the three sets differ and a wrong choice
  // cannot pass by accident.
  member->tripleShotTurrets = {left, member->singleShotTurrets[0], right};
  member->changeFireType(2);
  EXPECT_EQ(member->activePlayerTurrets, member->dualShotTurrets);
  member->changeFireType(1);
  EXPECT_EQ(member->activePlayerTurrets, member->singleShotTurrets);
  // Types 1 and 2 have sets of their own; 3, 0 and 7 stand for other values, which fall to the
  // triple set.
  for (const std::int32_t type : {3, 0, 7}) {
    member->changeFireType(type);
    EXPECT_EQ(member->activePlayerTurrets, member->tripleShotTurrets) << type;
  }
}

TEST_F(Shooter, AmendIndexTwiceWithinTheSpinLockSpinsOnce) {
  start();
  member->startShooting();
  member->setIndex(2);
  member->amendIndex(1, true);
  EXPECT_EQ(member->letterIndex, 3);
  EXPECT_FALSE(member->canShoot) << "held while it spins";
  EXPECT_FALSE(member->canRotate);
  world.run(0.1);
  EXPECT_FALSE(member->canShoot);
  const float midSpin = member->object().transform().localEulerAngles().y;
  EXPECT_GT(midSpin, 90.0f) << "turning about its up axis";

  // This change comes 0.1 s into the 0.2 s lock. It still raises the letter from 3 to 4, but it
  // ends the shooting hold at once instead of starting another spin, while canRotate stays false
  // until the first lock runs out.
  member->amendIndex(1, true);
  EXPECT_EQ(member->letterIndex, 4) << "both raise the letter";
  EXPECT_TRUE(member->canShoot) << "no second spin and no hold";
  world.run(0.07);
  EXPECT_TRUE(member->canShoot);
  EXPECT_FALSE(member->canRotate) << "the lock lasts 0.2 s";
  const Quat rest = member->object().transform().localRotation();
  // A quaternion and its negative are the same rotation, so after a full turn w may be 1 or -1;
  // hence the absolute value.
  EXPECT_NEAR(std::abs(rest.w), 1.0f, 1e-4f) << "one full turn, back where it started";
  world.run(0.05);
  EXPECT_TRUE(member->canRotate);

  member->amendIndex(1, false);
  EXPECT_FALSE(member->canShoot) << "a new spin after the lock";
}

TEST_F(Shooter, AJumpTurnsOnceAboutUpAtAnEvenPace) {
  start();
  member->jump();
  // At an even pace half a turn after 0.375 s means a full turn after 0.75 s. The second run goes
  // on to 0.775 s, just past the end.
  world.run(0.375);
  EXPECT_NEAR(member->object().transform().localEulerAngles().y, 180.0f, 1.0f);
  world.run(0.4);
  EXPECT_NEAR(std::abs(member->object().transform().localRotation().w), 1.0f, 1e-4f);
}

TEST_F(Shooter, LoweringTheLetterStopsAtZeroWithoutASpin) {
  start();
  member->setIndex(1);
  member->startShooting();
  // Index 1 less 3 would be -2. It stops at 0, and because the letter went down, shooting and
  // rotating are not held.
  member->amendIndex(-3, false);
  EXPECT_EQ(member->letterIndex, 0);
  EXPECT_TRUE(member->canShoot);
  EXPECT_TRUE(member->canRotate);
  EXPECT_EQ(shown(), "2");
}

TEST_F(Shooter, AMergeShowsItsSplatInTheLetterColourAheadOfTheShooter) {
  start();
  member->object().transform().setPosition({1.0f, 0.0f, 4.0f});
  member->amendIndex(1, true);
  Object* splat = nullptr;
  // The pool also holds inactive copies, so the tag alone is not enough: the splat on show is the
  // one that is active too.
  for (const auto& copy : world.pool->pooledObjects()) {
    if (copy->compareTag("MergeSplat") && copy->activeSelf()) {
      splat = copy.get();
    }
  }
  ASSERT_NE(splat, nullptr);
  // One unit ahead along z: the shooter stands at z = 4, the splat at z = 5.
  EXPECT_EQ(splat->transform().position(), Vec3(1.0f, 0.0f, 5.0f));
  EXPECT_EQ(splat->getComponent<ParticleEmitter>()->startColor, member->mat->color);
  EXPECT_EQ(splat->child(0)->getComponent<ParticleEmitter>()->startColor, member->mat->color);
}

TEST_F(Shooter, FiresAVolleyPerIntervalRoundedUpToWholeFrames) {
  world.bulletsPooled = 3;
  start();
  // 0.1 s at 1/64 s frames: 6.4 frames, so a volley every 7th frame.
  world.squad->fireRate = 0.1f;
  // The squad's fireRate was written directly, so the members know nothing of it until this call
  // hands it down.
  world.squad->updateFireRateInChildren();
  // Far enough that no bullet returns to the pool during the test. Both the count of active
  // bullets below and the empty fourth volley depend on it.
  world.squad->distance = 0.5f;
  Object& muzzle = *member->singleShotTurrets[0];
  muzzle.transform().setLocalEulerAngles({0.0f, 30.0f, 0.0f});
  struct Told : platform::TraceSink {
    std::vector<std::pair<std::string, std::int64_t>> events;
    void event(std::string_view name, std::span<const platform::TraceField> fields) override {
      // The number each event carries: the level of a run, the bullets of a volley.
      std::int64_t value = 0;
      // A later Int field overwrites an earlier one, and an event without an Int field is recorded
      // as 0.
      for (const platform::TraceField& field : fields) {
        if (field.kind == platform::TraceField::Kind::Int) {
          value = field.i;
        }
      }
      events.emplace_back(std::string(name), value);
    }
  } told;
  // The sink is global and told is a local, so it must be taken out again before the test ends.
  platform::setTraceSink(&told);
  world.game->StartGame();
  std::vector<int> volleyFrames;
  int lastActive = 0;
  for (int frame = 1; frame <= 22; ++frame) {
    world.frame();
    const int active = world.activeBullets();
    // With no bullet coming back, a rise in the active count marks a volley. The newest bullet is
    // then at index active - 1, because the pool hands its bullets out in order from the front of
    // the list.
    if (active > lastActive) {
      volleyFrames.push_back(frame);
      const Object& fired = *world.pool->pooledObjects()[static_cast<std::size_t>(active - 1)];
      EXPECT_EQ(fired.transform().position(), muzzle.transform().position()) << "at the muzzle";
      EXPECT_NEAR(fired.transform().eulerAngles().y, 30.0f, 1e-3f) << "facing its way";
      EXPECT_EQ(fired.getComponent<game::Bullet>()->damage, member->damage);
      EXPECT_EQ(game::Bullet::bodyOf(fired)->sharedMaterial(), member->mat);
    }
    lastActive = active;
  }
  EXPECT_EQ(volleyFrames, (std::vector<int>{7, 14, 21}));
  EXPECT_EQ(world.pool->pooledObjects().size(), 3u + 6u) << "bullets come from the pool only";

  // Every bullet is in flight: the next volley skips the turret.
  world.frames(7);
  EXPECT_EQ(world.activeBullets(), 3);
  EXPECT_EQ(world.pool->pooledObjects().size(), 3u + 6u);
  platform::setTraceSink(nullptr);
  using Events = std::vector<std::pair<std::string, std::int64_t>>;
  // The run is of level 2. Volleys fall on frames 7, 14, 21 and 28; the pool holds three bullets,
  // so the fourth volley is still reported, with 0 bullets.
  EXPECT_EQ(told.events,
            (Events{{"runStarted", 2}, {"volley", 1}, {"volley", 1}, {"volley", 1}, {"volley", 0}}))
      << "traces hear of the run and of every volley";
}

TEST(ShooterInterval, AtTheGamesSixtyFramesASecondTheIntervalRoundsUpToWholeFrames) {
  struct Case {
    float fireRate;
    int frames;
  };
  // 0.11 s is 6.6 frames: 7. The others are whole frames and must not slip to the next one.
  for (const Case c :
       {Case{0.5f, 30}, Case{0.25f, 15}, Case{0.1f, 6}, Case{0.05f, 3}, Case{0.11f, 7}}) {
    GameWorld world;
    // Set before build(). Neither 1/60 nor 0.1 is exact in binary, so a sum of six frames can miss
    // 0.1 s by a hair, and a plain comparison might then fire on frame 7.
    world.frameSeconds = 1.0 / 60.0;
    world.build();
    world.frame();
    ShootManager& member = *world.members[0];
    world.squad->fireRate = c.fireRate;
    world.squad->updateFireRateInChildren();
    world.squad->distance = 0.02f;  // bullets come back at once: the pool never runs dry
    world.game->StartGame();
    std::vector<std::uint64_t> volleys;
    double last = member.lastFireTime;
    for (int i = 0; i < 12 * c.frames; ++i) {
      world.frame();
      // An exact comparison is right here: the time is not computed anew, it just changes when a
      // volley is fired.
      if (member.lastFireTime != last) {
        last = member.lastFireTime;
        volleys.push_back(world.scene.clock().frameCount());
      }
    }
    // Twelve intervals pass, so ten volleys leave some slack at the start. Without this check a
    // member that never fires would pass, as the loop below would compare nothing.
    ASSERT_GE(volleys.size(), 10u) << c.fireRate;
    for (std::size_t i = 1; i < volleys.size(); ++i) {
      EXPECT_EQ(volleys[i] - volleys[i - 1], static_cast<std::uint64_t>(c.frames))
          << c.fireRate << " s, volley " << i;
    }
  }
}

}  // namespace
