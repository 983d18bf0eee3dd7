/*
 * Covers a shooter that stands loose on the track: the letter it shows, which contacts remove it,
 * and how its collider and gravity are switched together. Its letter index is its own level plus
 * the starting letter last announced, so it listens to the squad's event from its first run. Most
 * contact tests call onCollision or onTrigger directly with hand-made input, and the last one lets
 * physics bring the contacts about. Removal is checked either at once through isDestroying() or
 * through a Ref after more frames.
 */
#include <gtest/gtest.h>

#include "game/targets/TargetPieces.h"
#include "platform/physics/Collision.h"
#include "platform/tween/Tweens.h"

using namespace platform;
using game::DestroyAtCollision;
using game::ShootManager;
using gametest::GameWorld;

namespace {

struct LooseShooter : testing::TestWithParam<double> {
  GameWorld world;

  void start(std::int32_t startingLetter = 0) {
    world.frameSeconds = GetParam();
    world.levels.add(2);
    world.store.setInt("level", 2);
    world.store.setInt("LevelIndex", startingLetter);
    world.build();
    world.frame();
  }
  ShootManager& place(std::int32_t level, const Vec3& at = {0, 0, 6}) {
    ShootManager& shooter = gametest::makeLooseShooter(world.scene, level, at);
    // There is no floor in most tests, so gravity would carry the shooter off the spot it was
    // placed on.
    shooter.getComponent<Rigidbody>()->setUseGravity(false);
    world.frame();
    return shooter;
  }
  [[nodiscard]] static const std::string& shown(const ShootManager& shooter) {
    return shooter.valueTexts[0]->text;
  }
};

TEST_P(LooseShooter, ShowsItsLevelThenFollowsTheStartingLetterWithoutAddingUp) {
  start();
  ShootManager& shooter = place(2);
  EXPECT_FALSE(shooter.canShoot) << "a loose shooter never fires";
  EXPECT_EQ(shown(shooter), "8") << "letter index 2 before any event";
  // Repeating the same event must give 2 + 2 = 4 each time. Adding up would reach 8, as the
  // checkpoint walls do on purpose.
  for (int i = 0; i < 3; ++i) {
    world.squad->indexUpdateEvent->invoke(2);
  }
  EXPECT_EQ(shooter.letterIndex, 4);
  EXPECT_EQ(shown(shooter), "32") << "2 above the starting letter 2, however often told";
  world.squad->indexUpdateEvent->invoke(0);
  EXPECT_EQ(shown(shooter), "8");
  world.run(1.0);
  EXPECT_EQ(world.activeBullets(), 0);
}

TEST_P(LooseShooter, HearsTheStartingLetterAndTheShopsRaiseAndIsSafeToRaiseOnceGone) {
  start(3);
  ShootManager& kept = place(1);
  ShootManager& gone = place(0);
  // Long enough for the delayed event, which brings 3: the shooters go to 1 + 3 = 4 and 0 + 3 = 3.
  world.run(0.25);
  EXPECT_EQ(kept.letterIndex, 4) << "the delayed event carries the stored starting letter";
  EXPECT_EQ(gone.letterIndex, 3);
  gone.object().destroy();
  world.frame();
  // Raises the event after one listener is gone. The starting letter becomes 4, so the kept
  // shooter shows 1 + 4 = 5, and the count of 1 shows that the removed one left the list.
  world.squad->increment2048Index();
  EXPECT_EQ(kept.letterIndex, 5) << "a bought starting letter reaches it at once";
  EXPECT_EQ(world.squad->indexUpdateEvent->listenerCount(), 1u);
}

TEST_P(LooseShooter, ContactsRemoveItUnlessTheyComeFromWhatItStandsAmong) {
  start();
  Object& spared = world.scene.createObject("Spared");
  spared.setTag("Obstacle");
  struct Case {
    const char* tag;
    bool ignored;
    bool dies;
  };
  // The two Obstacle rows differ only in the ignore reference: the very object named there is
  // spared, while another with the same tag removes the shooter. Tags outside the first four rows
  // remove it, Untagged included.
  for (const Case c :
       {Case{"Shooter", false, false}, Case{"Letter", false, false}, Case{"Player", false, false},
        Case{"Floor", false, false}, Case{"Obstacle", true, false}, Case{"Obstacle", false, true},
        Case{"Enemy", false, true}, Case{"Untagged", false, true}, Case{"Gate", false, true}}) {
    ShootManager& shooter = place(0);
    auto& contact = *shooter.getComponent<DestroyAtCollision>();
    contact.ignore = spared;
    Object& other = c.ignored ? spared : world.scene.createObject("Other");
    if (!c.ignored) {
      other.setTag(c.tag);
    }
    auto& box = other.getComponent<BoxCollider>() != nullptr ? *other.getComponent<BoxCollider>()
                                                             : other.addComponent<BoxCollider>();
    // The contact is filled in by hand, so each row tests the decision alone without running
    // physics. The collision refers to the point by address, so the point has to outlive the call.
    const ContactPoint point{{0, 0, 6}, {0, 0, 1}, -0.01f, contact.myCollider.get(), &box};
    const Collision bump{&other, &box, nullptr, contact.myCollider.get(), {&point, 1}};
    contact.onCollision(bump);
    EXPECT_EQ(shooter.object().isDestroying(), c.dies) << c.tag << (c.ignored ? " (ignored)" : "");
    if (!c.ignored) {
      other.destroy();
    }
    // Done in every row, whether or not the contact already removed the shooter, so that the next
    // row starts with a clear track.
    shooter.object().destroy();
    world.frame();
  }
}

TEST_P(LooseShooter, OnlyAGateAmongTriggersRemovesItEvenWhileItSlides) {
  start();
  ShootManager& shooter = place(0);
  auto& contact = *shooter.getComponent<DestroyAtCollision>();
  Object& zone = world.scene.createObject("Zone");
  auto& zoneBox = zone.addComponent<BoxCollider>();
  zoneBox.setTrigger(true);
  // The zone has no tag. A solid contact with an untagged object removes the shooter, but a
  // trigger does so only when it is a gate.
  contact.onTrigger(zoneBox);
  EXPECT_FALSE(shooter.object().isDestroying());

  tweenLocalPositionX(shooter.object(), 3.0f, 1.0f);
  world.run(0.3);
  Object& gate = world.scene.createObject("Gate");
  gate.setTag("Gate");
  auto& gateBox = gate.addComponent<BoxCollider>();
  gateBox.setTrigger(true);
  contact.onTrigger(gateBox);
  // Read before the next frame, which takes the shooter away while its slide still has 0.7 s to
  // run.
  const float stoppedAt = shooter.transform().position().x;
  EXPECT_TRUE(shooter.object().isDestroying());
  world.frame();
  EXPECT_GT(stoppedAt, 0.5f);
}

TEST_P(LooseShooter, TheColliderSwitchesTakeGravityAlongAndADelayedSwitchOnStillComes) {
  start();
  ShootManager& shooter = place(0);
  auto& contact = *shooter.getComponent<DestroyAtCollision>();
  auto& body = *shooter.getComponent<Rigidbody>();
  // The switch-on is ordered first and the switch-off comes at once after it, which shows that
  // switching off does not cancel a pending switch-on. The checks at 0.25 s and 0.35 s lie on
  // either side of the 0.3 s.
  contact.activateColliderDelayed(0.3f);
  contact.deactivateCollider();
  EXPECT_FALSE(contact.myCollider->enabled());
  EXPECT_FALSE(body.useGravity());
  world.run(0.25);
  EXPECT_FALSE(contact.myCollider->enabled());
  world.run(0.1);
  EXPECT_TRUE(contact.myCollider->enabled()) << "on again 0.3 s later";
  EXPECT_TRUE(body.useGravity());
}

TEST_P(LooseShooter, StandsOnTheFloorAndGoesWhenAnObstacleRunsIntoIt) {
  start();
  Object& floor = world.scene.createObject("Floor");
  floor.setTag("Floor");
  // A box 1 high centred at -0.5 has its top at y = 0, so the shooter, made without place() to
  // keep its gravity, drops onto it from 0.2.
  floor.transform().setPosition({0, -0.5f, 6});
  floor.addComponent<BoxCollider>().setSize({8, 1, 20});
  ShootManager& shooter = gametest::makeLooseShooter(world.scene, 0, {0, 0.2f, 6});
  const Ref<Object> ref = shooter.object();
  world.run(1.0);
  ASSERT_TRUE(ref) << "landing on the floor leaves it standing";

  Object& obstacle = world.scene.createObject("Obstacle");
  obstacle.setTag("Obstacle");
  obstacle.transform().setPosition({-3, 0.5f, 6});
  auto& pushed = obstacle.addComponent<Rigidbody>();
  pushed.setUseGravity(false);
  obstacle.addComponent<BoxCollider>();
  // From 3 units away at 8 units a second it arrives in under 0.4 s, well within the second that
  // follows.
  pushed.setVelocity({8, 0, 0});
  world.run(1.0);
  EXPECT_FALSE(ref) << "an obstacle that bumps into it removes it";
}

INSTANTIATE_TEST_SUITE_P(Frames, LooseShooter, testing::Values(1.0 / 60.0, 1.0 / 64.0));

}  // namespace
