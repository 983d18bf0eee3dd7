#include "PhysicsFixture.h"
#include "platform/physics/bullet/BulletWorld.h"

namespace physics_test {
namespace {

using Contacts = PhysicsScene;

TEST_F(Contacts, AFallingBoxComesToRestOnTheFloorAndReportsOneCollision) {
  box("floor", {0.0f, 0.0f, 0.0f}, {20.0f, 1.0f, 20.0f});
  listen(scene.find("floor")->transform().object());
  Object& crate = box("crate", {0.0f, 3.0f, 0.0f});
  Rigidbody& rigidbody = body(crate, false, true);
  listen(crate);

  run(150);  // 3 s: falls, lands and rests for a long while

  EXPECT_EQ(count("crate:collision:floor"), 1u);
  EXPECT_EQ(count("floor:collision:crate"), 1u);
  EXPECT_EQ(log.size(), 2u);
  EXPECT_NEAR(crate.transform().position().y, 1.0f, 0.05f) << "rests on the floor's top at 0.5";
  EXPECT_NEAR(rigidbody.velocity().y, 0.0f, 0.05f);
}

TEST_F(Contacts, ARestingBodyThatGainsAColliderDoesNotReportTheFloorAgain) {
  box("floor", {0.0f, 0.0f, 0.0f}, {20.0f, 1.0f, 20.0f});
  Object& player = scene.createObject("player");
  player.transform().setPosition({0.0f, 1.5f, 0.0f});
  body(player, false, true);
  listen(player);
  box("lead", Vec3(0.0f), Vec3(1.0f), false, &player);
  run(60);
  ASSERT_EQ(count("player:collision:floor"), 1u);

  box("newcomer", {3.0f, 2.0f, 0.0f}, Vec3(1.0f), false, &player);  // up in the air
  run(30);
  EXPECT_EQ(count("player:collision:floor"), 1u) << "the lead stayed on the floor throughout";
}

TEST_F(Contacts, CollisionPointsFaceTheirOwnSideAndNameBothColliders) {
  Object& floor = box("floor", {0.0f, 0.0f, 0.0f}, {20.0f, 1.0f, 20.0f});
  ContactLog& floorLog = listen(floor);
  Object& crate = box("crate", {0.0f, 3.0f, 0.0f});
  body(crate, false, true);
  ContactLog& crateLog = listen(crate);
  run(60);

  ASSERT_FALSE(crateLog.last.contacts.empty());
  EXPECT_EQ(crateLog.last.other, &floor);
  EXPECT_EQ(crateLog.last.otherBody, nullptr) << "the floor is static";
  EXPECT_EQ(floorLog.last.otherBody, crate.getComponent<Rigidbody>());
  for (const ContactPoint& point : crateLog.last.contacts) {
    EXPECT_EQ(point.thisCollider, crate.getComponent<BoxCollider>());
    EXPECT_EQ(point.otherCollider, floor.getComponent<BoxCollider>());
    EXPECT_GT(point.normal.y, 0.9f) << "the crate is pushed up";
    EXPECT_NEAR(point.point.y, 0.5f, 0.1f);
  }
  for (const ContactPoint& point : floorLog.last.contacts) {
    EXPECT_EQ(point.thisCollider, floor.getComponent<BoxCollider>());
    EXPECT_LT(point.normal.y, -0.9f) << "the floor is pushed down";
  }
}

TEST_F(Contacts, AKinematicBoxEntersATriggerOnceAndAgainAfterLeaving) {
  Object& block = box("block", {0.0f, 0.0f, 0.0f}, Vec3(1.0f), true);
  listen(block);
  Object& shot = box("shot", {0.0f, 0.0f, -3.0f}, Vec3(0.2f), true);
  body(shot, true);
  listen(shot);

  auto sweep = [&](float from, float to) {
    const int steps = 30;
    for (int i = 0; i <= steps; ++i) {
      const float z = from + (to - from) * static_cast<float>(i) / static_cast<float>(steps);
      shot.transform().setPosition({0.0f, 0.0f, z});
      run(1);
    }
  };
  sweep(-3.0f, 3.0f);
  EXPECT_EQ(count("block:trigger:shot"), 1u);
  EXPECT_EQ(count("shot:trigger:block"), 1u);
  sweep(3.0f, 0.0f);  // comes back and stays inside
  run(20);
  EXPECT_EQ(count("block:trigger:shot"), 2u);
  EXPECT_EQ(count("shot:trigger:block"), 2u);
  EXPECT_EQ(log.size(), 4u);
}

TEST_F(Contacts, ABulletMovedEveryFrameEntersABlocksTrigger) {
  // Frames of 1/60 s with physics steps of 0.02 s: some frames hold no step.
  Object& block = box("block", {0.0f, 0.0f, 5.0f}, Vec3(1.0f), true);
  listen(block);
  Object& shot = box("shot", {0.0f, 0.0f, 0.0f}, Vec3(0.2f), true);
  body(shot, true);
  shot.addComponent<FrameMover>().speed = {0.0f, 0.0f, 10.0f};
  listen(shot);

  run(45, 1.0 / 60.0);  // far enough to pass the block
  EXPECT_GT(shot.transform().position().z, 6.0f);
  EXPECT_EQ(count("block:trigger:shot"), 1u);
  EXPECT_EQ(count("shot:trigger:block"), 1u);
}

TEST_F(Contacts, StaticCollidersMeetOnlyOnceOneOfThemMoves) {
  Object& zone = box("zone", {0.0f, 0.0f, 0.0f}, Vec3(2.0f), true);
  listen(zone);
  Object& wall = box("wall", {0.5f, 0.0f, 0.0f});  // overlaps the zone from the start
  listen(wall);
  Object& loose = box("loose", {0.0f, 0.0f, 6.0f});  // no body, moved by its transform
  listen(loose);
  run(10);
  EXPECT_TRUE(log.empty()) << "static colliders standing in each other do not meet";

  loose.addComponent<FrameMover>().speed = {0.0f, 0.0f, -10.0f};
  run(30);
  EXPECT_EQ(count("zone:trigger:loose"), 1u);
  EXPECT_EQ(count("loose:trigger:zone"), 1u);
  EXPECT_EQ(count("loose:collision:wall"), 1u) << "a moved collider meets solid ones too";
}

TEST_F(Contacts, AMovingGateMeetsALooseShooter) {
  Object& gate = box("gate", {-4.0f, 0.0f, 0.0f}, {1.0f, 2.0f, 0.2f}, true);
  gate.addComponent<FrameMover>().speed = {4.0f, 0.0f, 0.0f};
  listen(gate);
  Object& shooter = box("shooter", {0.0f, 0.0f, 0.0f}, {0.5f, 1.0f, 0.5f});
  body(shooter);
  listen(shooter);

  run(75, 1.0 / 60.0);
  EXPECT_EQ(count("gate:trigger:shooter"), 1u);
  EXPECT_EQ(count("shooter:trigger:gate"), 1u);
}

TEST_F(Contacts, ACompoundBodysContactNamesTheChildColliderThatTouched) {
  // The squad: members under the player, each member's collider on a child of it.
  Object& player = scene.createObject("player");
  body(player);
  player.addComponent<SteadyVelocity>().velocity = {0.0f, 0.0f, 5.0f};
  ContactLog& playerLog = listen(player);
  Object& left = scene.createObject("left", &player);
  left.transform().setLocalPosition({-2.0f, 0.0f, 0.0f});
  Object& right = scene.createObject("right", &player);
  right.transform().setLocalPosition({2.0f, 0.0f, 0.0f});
  box("leftBody", Vec3(0.0f), Vec3(0.5f), false, &left);
  Object& rightBody = box("rightBody", Vec3(0.0f), Vec3(0.5f), false, &right);
  Object& obstacle = box("obstacle", {2.0f, 0.0f, 3.0f});
  ContactLog& obstacleLog = listen(obstacle);

  run(40);
  EXPECT_EQ(count("player:collision:obstacle"), 1u);
  EXPECT_EQ(count("obstacle:collision:rightBody"), 1u) << "the other side is the collider's object";
  EXPECT_EQ(log.size(), 2u);
  ASSERT_FALSE(playerLog.last.contacts.empty());
  EXPECT_EQ(playerLog.last.thisCollider, rightBody.getComponent<BoxCollider>());
  for (const ContactPoint& point : playerLog.last.contacts) {
    EXPECT_EQ(point.thisCollider, rightBody.getComponent<BoxCollider>());
  }
  EXPECT_EQ(playerLog.last.contacts.front().thisCollider->object().parent(), &right)
      << "the touching member is the parent of the own collider";
  EXPECT_EQ(obstacleLog.last.otherBody, player.getComponent<Rigidbody>());
  EXPECT_EQ(rightBody.getComponent<BoxCollider>()->attachedRigidbody(),
            player.getComponent<Rigidbody>());
}

TEST_F(Contacts, ATriggerOnABodyReachesTheBodysObjectToo) {
  Object& player = scene.createObject("player");
  body(player, true);
  ContactLog& playerLog = listen(player);
  Object& feet = box("feet", Vec3(0.0f), Vec3(0.5f), true, &player);
  listen(feet);
  listen(box("chest", Vec3(0.0f), Vec3(0.5f), false, &player));  // the same body: never meets
  Object& platformEnd = box("platformEnd", {0.0f, 0.0f, 2.0f}, Vec3(1.0f), true);
  listen(platformEnd);

  Collider* entered = nullptr;
  playerLog.onEnter = [&](ContactLog&, Collider& other) { entered = &other; };
  player.transform().setPosition({0.0f, 0.0f, 2.0f});
  run(2);
  EXPECT_EQ(count("player:trigger:platformEnd"), 2u) << "once for each of its colliders";
  EXPECT_EQ(count("feet:trigger:platformEnd"), 1u);
  EXPECT_EQ(count("platformEnd:trigger:feet"), 1u);
  EXPECT_EQ(count("platformEnd:trigger:chest"), 1u);
  EXPECT_EQ(count("feet:trigger:chest"), 0u);
  EXPECT_EQ(count("chest:trigger:feet"), 0u);
  EXPECT_EQ(entered, platformEnd.getComponent<BoxCollider>());
}

TEST_F(Contacts, ASwitchedOffColliderReportsNothingAndReportsItsEntryWhenSwitchedOn) {
  Object& zone = box("zone", Vec3(0.0f), Vec3(2.0f), true);
  listen(zone);
  Object& crate = box("crate", {0.0f, 0.0f, 0.0f});
  body(crate, true);
  auto& collider = *crate.getComponent<BoxCollider>();
  collider.setEnabled(false);
  run(5);
  EXPECT_TRUE(log.empty());

  collider.setEnabled(true);  // while overlapping
  run(5);
  EXPECT_EQ(count("zone:trigger:crate"), 1u);

  collider.setEnabled(false);
  run(3);
  collider.setEnabled(true);
  run(3);
  EXPECT_EQ(count("zone:trigger:crate"), 2u);

  // An inactive object is switched off as well.
  crate.setActive(false);
  run(3);
  crate.setActive(true);
  run(3);
  EXPECT_EQ(count("zone:trigger:crate"), 3u);
}

// How the pool uses its bullets: switched off after their flight and on again
// at the muzzle. Their collision objects stay in the world the whole time.
TEST_F(Contacts, APooledShotSwitchedOffAndOnStaysInTheWorldAndEntersAgainEachFlight) {
  Object& block = box("block", {0.0f, 0.0f, 3.0f}, Vec3(1.0f), true);
  listen(block);
  Object& shot = box("shot", {0.0f, 0.0f, 0.0f}, Vec3(0.2f), true);
  body(shot, true);
  shot.addComponent<FrameMover>().speed = {0.0f, 0.0f, 10.0f};
  listen(shot);
  run(3, 1.0 / 60.0);
  auto& bullet = PhysicsWorld::of(scene).bullet();
  const std::size_t inWorld = bullet.bulletObjects();
  ASSERT_EQ(inWorld, 2u) << "the block and the shot";

  for (int flight = 1; flight <= 4; ++flight) {
    SCOPED_TRACE(flight);
    run(40, 1.0 / 60.0);  // through the block and on
    shot.setActive(false);
    run(10, 1.0 / 60.0);  // waits in the pool
    EXPECT_EQ(bullet.bulletObjects(), inWorld);
    EXPECT_EQ(count("block:trigger:shot"), static_cast<std::size_t>(flight));
    shot.transform().setPosition({0.0f, 0.0f, 0.0f});
    shot.setActive(true);
  }
  EXPECT_EQ(count("shot:trigger:block"), 4u);
}

TEST_F(Contacts, CollidersSwitchedOnWhereTheyWereSwitchedOffMeetWhatIsThere) {
  // Both stand still for long enough that the broadphase files them as resting.
  Object& block = box("block", Vec3(0.0f), Vec3(2.0f), true);
  listen(block);
  Object& shot = box("shot", Vec3(0.0f), Vec3(0.2f), true);
  body(shot, true);
  run(20);
  ASSERT_EQ(count("block:trigger:shot"), 1u);

  for (Object* switched : {&block, &shot}) {
    SCOPED_TRACE(switched->name());
    const std::size_t before = count("block:trigger:shot");
    switched->setActive(false);
    run(20);
    EXPECT_EQ(count("block:trigger:shot"), before) << "nothing while it is off";
    switched->setActive(true);
    run(20);
    EXPECT_EQ(count("block:trigger:shot"), before + 1) << "one entry when it is back";
  }
}

TEST_F(Contacts, LayersExcludedByTheMatrixNeverMeet) {
  constexpr int kBullet = 8;
  constexpr int kSquad = 9;
  constexpr int kFloor = 10;
  scene.layers().setCollides(kBullet, kSquad, false);
  scene.layers().setCollides(kBullet, kBullet, false);
  scene.layers().setCollides(kBullet, kFloor, false);

  Object& floor = box("floor", {0.0f, -1.2f, 0.0f}, {40.0f, 1.0f, 40.0f});  // top at -0.7
  floor.setLayer(kFloor);
  Object& member = box("member", {0.0f, 0.0f, 2.0f});
  member.setLayer(kSquad);
  body(member);
  Object& other = box("otherBullet", {0.0f, -0.6f, 4.0f}, Vec3(0.2f), true);
  other.setLayer(kBullet);
  body(other, true);
  Object& block = box("block", {0.0f, 0.0f, 6.0f}, Vec3(1.0f), true);
  for (Object* object : {&floor, &member, &other, &block}) {
    listen(*object);
  }
  // Spans -0.8 to -0.4 in height: into the floor, the member's feet and the block.
  Object& shot = box("shot", {0.0f, -0.6f, 0.0f}, Vec3(0.4f), true);
  shot.setLayer(kBullet);
  body(shot, true);
  shot.addComponent<FrameMover>().speed = {0.0f, 0.0f, 10.0f};
  listen(shot);

  run(50);
  EXPECT_EQ(count("shot:trigger:block"), 1u);
  EXPECT_EQ(count("block:trigger:shot"), 1u);
  EXPECT_EQ(log.size(), 2u) << "no contact with the squad, the other bullet or the floor";

  // A solid body on an excluded layer falls through the floor.
  Object& drop = box("drop", {5.0f, 1.0f, 0.0f});
  drop.setLayer(kBullet);
  body(drop, false, true);
  run(50);
  EXPECT_LT(drop.transform().position().y, -3.0f);
}

TEST_F(Contacts, TheCollidersOfOneBodyKeepTheirOwnLayers) {
  constexpr int kGhost = 5;
  constexpr int kWall = 6;
  scene.layers().setCollides(kGhost, kWall, false);
  Object& player = scene.createObject("player");
  body(player);
  player.addComponent<SteadyVelocity>().velocity = {0.0f, 0.0f, 5.0f};
  listen(player);
  Object& ghost = box("ghost", {0.0f, 0.0f, 0.0f}, Vec3(0.5f), false, &player);
  ghost.setLayer(kGhost);
  box("solid", {0.0f, 0.0f, -20.0f}, Vec3(0.5f), false, &player);
  box("wall", {0.0f, 0.0f, 3.0f}, {4.0f, 4.0f, 0.5f}).setLayer(kWall);
  box("post", {0.0f, 0.0f, -14.0f}, Vec3(0.5f));

  run(75);  // 7.5 units: the ghost passes the wall, the solid one reaches the post
  EXPECT_EQ(count("player:collision:wall"), 0u);
  EXPECT_GT(ghost.transform().position().z, 5.0f) << "the wall did not stop the ghost";
  EXPECT_EQ(count("player:collision:post"), 1u);
}

TEST_F(Contacts, ALayerChangedAtRunTimeTakesEffect) {
  constexpr int kGhost = 5;
  scene.layers().setCollides(kGhost, 0, false);
  Object& zone = box("zone", {0.0f, 0.0f, 4.0f}, Vec3(1.0f), true);
  listen(zone);
  Object& shot = box("shot", Vec3(0.0f), Vec3(0.2f), true);
  shot.setLayer(kGhost);
  body(shot, true);
  shot.addComponent<FrameMover>().speed = {0.0f, 0.0f, 10.0f};
  run(10);
  shot.setLayer(0);
  run(40);
  EXPECT_EQ(count("zone:trigger:shot"), 1u);
}

TEST_F(Contacts, ABodyRemovedInACallbackGetsNoFurtherCallbacks) {
  // Two members hit two obstacles in the same step; the first hit removes the body.
  Object& player = scene.createObject("player");
  Rigidbody& rigidbody = body(player);
  rigidbody.setVelocity({0.0f, 0.0f, 5.0f});
  ContactLog& playerLog = listen(player);
  for (float x : {-2.0f, 2.0f}) {
    Object& member =
        box(x < 0 ? "leftMember" : "rightMember", {x, 0.0f, 0.0f}, Vec3(0.5f), false, &player);
    listen(member);
    listen(box(x < 0 ? "leftRock" : "rightRock", {x, 0.0f, 2.0f}));
  }
  int hits = 0;
  playerLog.onHit = [&](ContactLog& self, const Collision&) {
    ++hits;
    self.getComponent<Rigidbody>()->destroy();
  };

  run(40);
  EXPECT_EQ(hits, 1);
  EXPECT_EQ(count("player:collision:leftRock") + count("player:collision:rightRock"), 1u);
  // The one pair delivered reaches its other side; the dropped pair reaches nobody.
  EXPECT_EQ(log.size(), 3u);
  EXPECT_EQ(player.getComponent<Rigidbody>(), nullptr);
  EXPECT_EQ(player.childCount(), 2u) << "the object and its colliders stay";
  EXPECT_EQ(scene.system<PhysicsWorld>()->bodyCount(), 0u);
  EXPECT_EQ(scene.system<PhysicsWorld>()->colliderCount(), 4u);
}

TEST_F(Contacts, WhatACallbackRemovesOrSwitchesOffTakesNoPartInTheRestOfTheStep) {
  // A pile of money touched by two members in the same step pays once.
  Object& player = scene.createObject("player");
  body(player);
  player.addComponent<SteadyVelocity>().velocity = {0.0f, 0.0f, 5.0f};
  ContactLog& playerLog = listen(player);
  box("leftMember", {-0.5f, 0.0f, 0.0f}, Vec3(0.5f), false, &player);
  box("rightMember", {0.5f, 0.0f, 0.0f}, Vec3(0.5f), false, &player);
  Object& money = box("money", {0.0f, 0.0f, 2.0f}, {2.0f, 1.0f, 1.0f});
  ContactLog& moneyLog = listen(money);
  int moneyCalls = 0;
  moneyLog.onHit = [&](ContactLog&, const Collision&) { ++moneyCalls; };
  // Further on, a gem and a coin side by side, touched by the same member at once;
  // the first one delivered switches that member's collider off.
  Object& gem = box("gem", {-0.6f, 0.0f, 6.0f}, Vec3(0.4f));
  Object& coin = box("coin", {-0.4f, 0.0f, 6.0f}, Vec3(0.4f));
  listen(gem);
  listen(coin);
  playerLog.onHit = [&](ContactLog&, const Collision& collision) {
    if (collision.other == &money) {
      money.destroy();
    } else {
      collision.thisCollider->setEnabled(false);
    }
  };

  run(60);
  EXPECT_EQ(count("player:collision:money"), 1u);
  // Removed by the player's half of the first contact, the money hears of that
  // contact only when its half came first, and never of the second member's.
  EXPECT_LE(moneyCalls, 1);
  EXPECT_EQ(count("player:collision:gem") + count("player:collision:coin"), 1u);
  EXPECT_EQ(count("gem:collision:leftMember") + count("coin:collision:leftMember"), 1u)
      << "the dropped contact reaches neither side";
}

TEST_F(Contacts, ABehaviourSwitchedOffInACallbackHearsNothingMore) {
  Object& zone = box("zone", Vec3(0.0f), Vec3(4.0f), true);
  ContactLog& first = listen(zone);
  ContactLog& second = listen(zone);
  first.onEnter = [&](ContactLog&, Collider&) { second.setEnabled(false); };
  Object& a = box("a", Vec3(0.0f));
  body(a, true);
  run(2);
  EXPECT_EQ(count("zone:trigger:a"), 1u) << "the second logger was off when its turn came";
}

constexpr double kOneStep = 0.02;  ///< a frame of one physics step

/// What a runner that enters two triggers side by side in one physics step
/// hears, in order, in a scene made when the handle table hands out its free
/// slots from the lowest up or, `highestFirst`, from the highest down, as it
/// does after a scene whose objects went in the order they were made.
std::vector<std::string> twoTriggersAtOnce(bool highestFirst) {
  {
    Scene spare;
    FrameLoop spareLoop;
    std::vector<Object*> made;
    for (int i = 0; i < 64; ++i) {
      made.push_back(&spare.createObject("spare"));
    }
    if (highestFirst) {
      for (Object* object : made) {
        spare.destroy(*object);  // the last slot freed, the highest, goes out first
      }
      spareLoop.runFrame(spare, kOneStep);
    }
  }  // else the scene frees them last made first: the lowest goes out first
  std::vector<std::string> log;
  Scene scene;
  FrameLoop loop;
  const auto trigger = [&](const char* name, float x) -> Object& {
    Object& object = scene.createObject(name);
    object.transform().setLocalPosition({x, 0.0f, 0.0f});
    auto& collider = object.addComponent<BoxCollider>();
    collider.setSize(Vec3(1.0f));
    collider.setTrigger(true);
    object.addComponent<ContactLog>().log = &log;
    return object;
  };
  trigger("left", -0.6f);
  trigger("right", 0.6f);
  Object& runner = trigger("runner", 0.0f);
  runner.transform().setLocalPosition({0.0f, 0.0f, -3.0f});
  runner.addComponent<Rigidbody>().setKinematic(true);
  for (int step = 0; step <= 30; ++step) {
    runner.transform().setPosition({0.0f, 0.0f, -3.0f + 0.1f * static_cast<float>(step)});
    loop.runFrame(scene, kOneStep);
  }
  return log;
}

TEST(ContactOrder, ContactsOfOneStepComeInTheSameOrderWhateverSlotsTheirObjectsTook) {
  // Handle slots are reused from whatever the process freed last; contacts
  // ordered by them came otherwise after some scenes than after others, and a
  // level that the bot won alone was lost after the levels before it.
  const std::vector<std::string> lowestFirst = twoTriggersAtOnce(false);
  ASSERT_EQ(lowestFirst.size(), 4u);
  EXPECT_EQ(twoTriggersAtOnce(true), lowestFirst);
}

}  // namespace
}  // namespace physics_test
