/*
 * Steps small physics scenes and checks how a rigid body moves its object, reacts to written
 * transforms and gathers the colliders of child objects. The tests place boxes and bodies, call
 * run with a number of steps of 0.02 seconds, then read transforms, velocities or counts of logged
 * contacts. An object's contacts are logged once listen has been called on it, so that comes
 * before the steps that cause them; an entry reads listener, kind, other object.
 */
#include <cmath>

#include "PhysicsFixture.h"

namespace physics_test {
namespace {

using Bodies = PhysicsScene;

constexpr float kGravityStep = 9.81f * 0.02f;  // vertical speed gravity adds in one step

TEST_F(Bodies, VelocitySetBeforeEveryStepKeepsTheVerticalSpeedFromBuildingUp) {
  Object& player = box("player", {0.0f, 10.0f, 0.0f});
  Rigidbody& rigidbody = body(player, false, true);
  auto& mover = player.addComponent<SteadyVelocity>();
  mover.velocity = {1.0f, 0.0f, 5.0f};
  Object& rock = box("rock", {20.0f, 10.0f, 0.0f});
  Rigidbody& falling = body(rock, false, true);

  run(50);  // one second; the mover's first run comes after the first step
  // The mover misses the first of the 50 steps, hence 49 * 0.02 * 5 = 4.9 along z and 49 * 0.02 =
  // 0.98 along x. ASSERT stops on a wrong count, since an empty list would let the loop below pass
  // unchecked.
  ASSERT_EQ(mover.verticalBeforeSet.size(), 49u);
  for (float vertical : mover.verticalBeforeSet) {
    EXPECT_GE(vertical, -kGravityStep - 1e-4f) << "gravity of one step at most, never more";
  }
  EXPECT_NEAR(rigidbody.velocity().z, 5.0f, 1e-4f);
  EXPECT_NEAR(player.transform().position().z, 4.9f, 0.02f);
  EXPECT_NEAR(player.transform().position().x, 0.98f, 0.02f);
  // Falling at one step's gravity, 0.1962, for 50 steps of 0.02 loses 0.1962 units, so about 9.80
  // is the floor. The rock gains speed in each step and drops about 5 units.
  EXPECT_GT(player.transform().position().y, 10.0f - 50.0f * kGravityStep * 0.02f - 1e-3f);
  // The same body left alone falls freely.
  EXPECT_NEAR(falling.velocity().y, -9.81f, 0.05f);
  EXPECT_LT(rock.transform().position().y, 6.0f);
}

TEST_F(Bodies, GravityCanBeSwitchedOffAndOnAndSetOnTheWorld) {
  Object& crate = box("crate", {0.0f, 0.0f, 0.0f});
  Rigidbody& rigidbody = body(crate, false, false);
  run(25);
  EXPECT_FLOAT_EQ(crate.transform().position().y, 0.0f);

  rigidbody.setUseGravity(true);
  run(25);
  EXPECT_NEAR(rigidbody.velocity().y, -9.81f * 0.5f, 0.01f);

  PhysicsWorld::of(scene).setGravity({0.0f, -1.0f, 0.0f});
  // Clears the speed gathered under the old gravity; otherwise the next second would end near -5.9
  // instead of -1.
  rigidbody.setVelocity(Vec3(0.0f));
  run(50);
  EXPECT_NEAR(rigidbody.velocity().y, -1.0f, 0.01f);
  EXPECT_EQ(PhysicsWorld::of(scene).gravity(), Vec3(0.0f, -1.0f, 0.0f));
}

TEST_F(Bodies, AKinematicBodyFollowsItsTransformAndPushesDynamicOnesAside) {
  Object& pusher = box("pusher", {0.0f, 0.0f, 0.0f});
  Rigidbody& kinematic = body(pusher, true, true);
  kinematic.setVelocity({0.0f, 0.0f, 100.0f});  // a kinematic body does not use it
  listen(pusher);
  Object& crate = box("crate", {0.0f, 0.0f, 2.0f});
  body(crate);
  pusher.addComponent<FrameMover>().speed = {0.0f, 0.0f, 2.0f};
  box("wall", {3.0f, 0.0f, 1.0f}, {1.0f, 1.0f, 4.0f});  // static, off to the side

  run(50);
  EXPECT_EQ(count("pusher:collision:crate"), 1u);
  EXPECT_EQ(count("pusher:collision:wall"), 0u);
  // The wall covers x from 2.5 to 3.5 and z from -1 to 3, so this puts the pusher's centre inside
  // it.
  pusher.transform().setPosition({2.6f, 0.0f, 1.0f});
  run(1);
  EXPECT_EQ(count("pusher:collision:wall"), 1u) << "a kinematic body meets static colliders";
  EXPECT_FLOAT_EQ(pusher.transform().position().y, 0.0f) << "no gravity on a kinematic body";
  EXPECT_GT(crate.transform().position().z, 2.9f) << "pushed ahead of the pusher";
}

TEST_F(Bodies, WritingTheTransformMovesTheBody) {
  Object& crate = box("crate", Vec3(0.0f));
  Rigidbody& rigidbody = body(crate);
  rigidbody.setVelocity({1.0f, 0.0f, 0.0f});
  Object& zone = box("zone", {10.0f, 0.0f, 0.0f}, Vec3(1.0f), true);
  listen(zone);
  run(5);
  // The five steps before reach only x = 0.1. The written position replaces that, and one more
  // step at speed 1 adds 0.02.
  crate.transform().setPosition({10.0f, 0.0f, 0.0f});
  run(1);
  EXPECT_EQ(count("zone:trigger:crate"), 1u);
  EXPECT_NEAR(crate.transform().position().x, 10.02f, 1e-3f) << "it keeps its velocity";
}

TEST_F(Bodies, TurningABodysObjectTurnsItsColliders) {
  Object& player = scene.createObject("player");
  body(player, true);
  // The arm has a collider but no body; the body sits on its parent, so turning the parent has to
  // carry the collider along. The contact is still logged under the arm's name.
  box("arm", {2.0f, 0.0f, 0.0f}, Vec3(0.5f), false, &player);
  Object& zone = box("zone", {0.0f, 0.0f, -2.0f}, Vec3(0.5f), true);
  listen(zone);
  run(3);
  EXPECT_TRUE(log.empty());
  // A quarter turn to the right brings the arm from +x to -z.
  player.transform().setEulerAngles({0.0f, 90.0f, 0.0f});
  run(2);
  EXPECT_EQ(count("zone:trigger:arm"), 1u);
}

TEST_F(Bodies, RotationStaysFrozenUnlessAsked) {
  box("ledge", {0.0f, 0.0f, 0.0f}, {2.0f, 1.0f, 2.0f});
  // The ledge ends at x = 1, so the centre of this box hangs 0.2 beyond it and its weight tips it
  // unless rotation is frozen.
  Object& frozen = box("frozen", {1.2f, 2.0f, 0.0f});  // lands on the ledge's edge
  body(frozen, false, true);
  Object& free = box("free", {1.2f, 2.0f, 10.0f});
  box("ledge2", {0.0f, 0.0f, 10.0f}, {2.0f, 1.0f, 2.0f});
  body(free, false, true).setFreezeRotation(false);

  run(100);
  EXPECT_NEAR(glm::dot(frozen.transform().rotation(), identityQuat()), 1.0f, 1e-5f);
  // The dot product with the identity is the cosine of half the turn, so below 0.999 means more
  // than about 5 degrees. abs is needed because q and -q are the same rotation.
  EXPECT_LT(std::abs(glm::dot(free.transform().rotation(), identityQuat())), 0.999f)
      << "tipped over the edge";
}

TEST_F(Bodies, RemovingTheBodyLeavesTheObjectWithStaticColliders) {
  Object& crate = box("crate", Vec3(0.0f));
  Rigidbody& rigidbody = body(crate, false, true);
  run(5);
  const float height = crate.transform().position().y;
  EXPECT_LT(height, 0.0f);
  rigidbody.destroy();
  run(20);
  EXPECT_EQ(crate.getComponent<Rigidbody>(), nullptr);
  EXPECT_FLOAT_EQ(crate.transform().position().y, height) << "no longer falls";
  EXPECT_EQ(crate.getComponent<BoxCollider>()->attachedRigidbody(), nullptr);
  EXPECT_EQ(PhysicsWorld::of(scene).colliderCount(), 1u);
  EXPECT_EQ(PhysicsWorld::of(scene).bodyCount(), 0u);
}

TEST_F(Bodies, AddingRemovingAndMovingCollidersUpdatesTheCompound) {
  Object& player = scene.createObject("player");
  Rigidbody& squad = body(player, true);
  Object& member = box("member", Vec3(0.0f), Vec3(0.5f), false, &player);
  Object& loose = box("loose", {3.0f, 0.0f, 0.0f}, Vec3(0.5f));
  Object& other = scene.createObject("other");
  Rigidbody& otherBody = body(other, true);
  Object& zone = box("zone", {0.0f, 0.0f, 5.0f}, Vec3(1.0f), true);
  listen(zone);
  run(2);
  auto* memberCollider = member.getComponent<BoxCollider>();
  auto* looseCollider = loose.getComponent<BoxCollider>();
  EXPECT_EQ(memberCollider->attachedRigidbody(), &squad);
  EXPECT_EQ(looseCollider->attachedRigidbody(), nullptr);

  // The loose one joins the squad and sits in front; the squad moves into the zone.
  loose.setParent(&player);
  // World z becomes 3.5 + 1.5 = 5, the centre of the zone, while the front of the member reaches
  // only 3.75 and the zone starts at 4.5.
  loose.transform().setLocalPosition({0.0f, 0.0f, 1.5f});
  player.transform().setPosition({0.0f, 0.0f, 3.5f});
  run(2);
  EXPECT_EQ(looseCollider->attachedRigidbody(), &squad);
  EXPECT_EQ(count("zone:trigger:loose"), 1u);
  EXPECT_EQ(count("zone:trigger:member"), 0u);

  // A collider added later to a member joins the compound too.
  Object& hat = box("hat", {0.0f, 0.0f, 1.5f}, Vec3(0.5f), false, &member);
  run(2);
  EXPECT_EQ(hat.getComponent<BoxCollider>()->attachedRigidbody(), &squad);
  EXPECT_EQ(count("zone:trigger:hat"), 1u);

  // Moved to another body, it leaves the zone with it; removed, it reports nothing.
  loose.setParent(&other);
  other.transform().setPosition({0.0f, 0.0f, 20.0f});
  run(2);
  EXPECT_EQ(looseCollider->attachedRigidbody(), &otherBody);
  other.transform().setPosition(Vec3(0.0f));
  hat.getComponent<BoxCollider>()->destroy();
  // Takes the squad out of the zone and then back to 3.5, where the hat's collider would enter at
  // z = 5 again had it not been destroyed.
  player.transform().setPosition({0.0f, 0.0f, 20.0f});
  run(2);
  player.transform().setPosition({0.0f, 0.0f, 3.5f});
  other.transform().setPosition({0.0f, 0.0f, 3.5f});
  run(2);
  EXPECT_EQ(count("zone:trigger:loose"), 2u);
  EXPECT_EQ(count("zone:trigger:hat"), 1u);
  EXPECT_EQ(count("zone:trigger:member"), 0u);
}

TEST_F(Bodies, AResizedColliderMeetsWithItsNewSize) {
  Object& crate = box("crate", Vec3(0.0f), Vec3(0.5f));
  body(crate, true);
  Object& zone = box("zone", {0.0f, 0.0f, 2.0f}, Vec3(1.0f), true);
  listen(zone);
  run(2);
  EXPECT_TRUE(log.empty());
  // Nothing moves here: the front face goes from z = 0.25 to z = 2, past the near side of the zone
  // at 1.5.
  crate.getComponent<BoxCollider>()->setSize({1.0f, 1.0f, 4.0f});
  run(1);
  EXPECT_EQ(count("zone:trigger:crate"), 1u);
}

}  // namespace
}  // namespace physics_test
