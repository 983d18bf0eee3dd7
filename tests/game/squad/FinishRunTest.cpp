/*
 * Plays the end of a run step by step: finish line, ramps, money and gems, then the fall through
 * the column of rings. Contacts are not left to physics; the tests call finishRunContact() or
 * onTrigger() themselves and then let frames pass. Crossing the finish line pays the reward and
 * builds the column from the lead's letter, and the contact with platformEnd starts the final
 * jump. During the fall passRings() stands in for the ring triggers. The stored level going from 1
 * to 2 is the sign that the level counts as done.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "game/squad/CameraMovement.h"
#include "game/support/FinishWorld.h"

using namespace gametest;

namespace {

/// The finish world with a camera that follows the player, at the start of a run.
struct FinishRun : FinishWorld {
  game::CameraMovement* follow = nullptr;

  // The camera needs its target before frame(), because it takes its offset from the player in its
  // first frame. The banner is made the finish line's first child and hidden, since the tests look
  // for it as child(0) and expect the contact to show it.
  FinishRun() {
    buildFinish();
    Object& camera = createCamera();
    follow = &camera.addComponent<game::CameraMovement>();
    follow->target = player;
    frame();
    finishLine().addComponent<BoxCollider>();
    scene.createObject("Banner", &finishLine()).setActive(false);
  }
  Object& createCamera() {
    Object& camera = scene.createObject("Camera");
    camera.setTag("MainCamera");
    camera.transform().setPosition({0.0f, 7.0f, -7.0f});
    return camera;
  }
  // Level 1 is being played in these tests, so a stored 2 means done and a stored 1 means failed
  // or still running.
  [[nodiscard]] bool levelStored(std::int32_t level) const {
    return store.getInt("level") == level;
  }
  /// Calls the ring triggers the squad's collider meets on its way down, as
  /// soon as the player is within the half unit of a ring's trigger.
  void passRings(std::set<Object*>& passed) {
    for (Object* copy : copiesOf("Ring")) {
      // The position is tested first, so a ring not yet reached is not put in the set. insert()
      // then reports whether the ring is new, which makes each ring trigger once although the
      // condition stays true further down.
      if (copy->transform().position().y + 0.5f >= player->transform().position().y &&
          passed.insert(copy).second) {
        squad->onTrigger(*copy->getComponent<BoxCollider>());
      }
    }
  }
};

TEST(FinishRun, TheFinishLinePaysItsRewardInThreeStepsAndOneGemOnceOnly) {
  FinishRun world;
  const std::int32_t gemsBefore = world.squad->gemValue;
  EXPECT_TRUE(world.squad->finishRunContact(world.finishLine()));
  EXPECT_FALSE(world.finishLine().getComponent<BoxCollider>()->enabled());
  EXPECT_TRUE(world.finishLine().child(0)->activeSelf()) << "the banner shows";
  EXPECT_FALSE(world.hud->activeSelf()) << "the HUD goes";
  EXPECT_EQ(world.squad->gemValue, gemsBefore + 1) << "the gem comes at once";
  // The column has one ring per letter step, the lead's index + 1: index 0 gives one ring, index 3
  // gives four.
  EXPECT_EQ(world.copiesOf("Ring").size(), 1u) << "the column of letter 2";
  std::vector<std::int32_t> steps;
  for (int i = 0; i < 64; ++i) {
    const std::int32_t before = world.squad->moneyValue;
    world.frame();
    // Records just the frames in which the balance moved, so the result is the steps themselves:
    // 34 + 33 + 33 = 100.
    if (world.squad->moneyValue != before) {
      steps.push_back(world.squad->moneyValue - before);
    }
  }
  EXPECT_EQ(steps, (std::vector<std::int32_t>{34, 33, 33}));
  EXPECT_EQ(world.store.getInt("Money"), 100);

  // The collider is already disabled, but this direct call goes past it, so the squad itself has
  // to remember that the line was crossed.
  world.squad->finishRunContact(world.finishLine());
  world.run(1.0);
  EXPECT_EQ(world.squad->moneyValue, 100) << "a second contact pays nothing more";
  EXPECT_EQ(world.squad->gemValue, gemsBefore + 1);
  EXPECT_EQ(world.copiesOf("Ring").size(), 1u) << "and builds no second column";
}

TEST(FinishRun, AWipeOutCountsAsFailedUntilAQuarterSecondAfterTheFinishAndAsDoneFromThen) {
  // One time on either side of the 0.25 s limit. The extra frame below adds 1/64 s, which still
  // leaves the first case under it.
  for (const double after : {0.2, 0.3}) {
    FinishRun world;
    world.squad->finishRunContact(world.finishLine());
    world.run(after);
    for (Object* member : world.player->children()) {
      member->destroy();
    }
    world.frame();
    world.squad->checkGameOver();
    EXPECT_EQ(world.failPanel->activeSelf(), after < 0.25) << after;
    EXPECT_TRUE(world.levelStored(after < 0.25 ? 1 : 2)) << after;
  }
}

TEST(FinishRun, ARampLiftsTheSquadOnceEvenWhenASecondRampComesDuringTheJump) {
  FinishRun world;
  Object& ramp = world.scene.createObject("Ramp");
  ramp.setTag("Ramp");
  world.squad->finishRunContact(ramp);
  float top = 0.0f;
  double airborne = 0.0;
  // 128 frames are 2 s, twice the 0.95 s of a jump, so a second jump would show in the airborne
  // time. The second ramp comes at frame 16, after 0.25 s, halfway up.
  for (int i = 0; i < 128; ++i) {
    if (i == 16) {
      world.squad->finishRunContact(ramp);
      EXPECT_TRUE(world.squad->isJumping);
      EXPECT_FALSE(world.members[0]->canShoot) << "no shooting in the air";
    }
    world.frame();
    const float y = world.player->transform().position().y;
    top = std::max(top, y);
    airborne += y > 1e-3f ? world.frameSeconds : 0.0;
  }
  EXPECT_NEAR(top, 2.15f, 0.01f) << "one rise of 2.15 (the way down may start a frame early)";
  EXPECT_NEAR(airborne, 0.95, 0.05) << "up 0.5 s, down 0.45 s, and no second jump";
  EXPECT_NEAR(world.player->transform().position().y, 0.0f, 1e-4f) << "back down";
  EXPECT_FALSE(world.squad->isJumping);
  EXPECT_TRUE(world.members[0]->canShoot) << "shooting again";
}

TEST(FinishRun, AMoneyPileGivesSevenWithCoinsAboveThePlayerAndAGemGivesOne) {
  FinishRun world;
  world.player->transform().setPosition({1.0f, 0.0f, 10.0f});
  Object& pile = world.scene.createObject("Pile");
  Object& bill = world.scene.createObject("Bill", &pile);
  bill.setTag("Money");
  world.squad->finishRunContact(bill);
  const Object* coins = world.scene.findWithTag("GoldCoinBlast");
  ASSERT_NE(coins, nullptr);
  EXPECT_TRUE(coins->activeSelf());
  // The coins appear 0.25 above the player, not at the bill that was touched.
  EXPECT_EQ(coins->transform().position(), Vec3(1.0f, 0.25f, 10.0f));
  Object& gem = world.scene.createObject("Gem");
  gem.setTag("Gem");
  const std::int32_t gems = world.squad->gemValue;
  world.squad->finishRunContact(gem);
  // Money is counted up in steps over several frames, so the balance is read after a pause.
  world.run(0.5);
  EXPECT_EQ(world.scene.find("Pile"), nullptr) << "the whole pile goes";
  EXPECT_EQ(world.scene.find("Gem"), nullptr);
  EXPECT_EQ(world.squad->moneyValue, 7);
  EXPECT_EQ(world.squad->gemValue, gems + 1);
  Object& other = world.scene.createObject("Wall");
  EXPECT_FALSE(world.squad->finishRunContact(other)) << "any other tag: nothing";
}

// Index 3 builds a column of four rings, and the squad must crack three and stop at the fourth.
TEST(FinishRun, TheFinalJumpFallsThroughTheColumnCrackingEveryRingAboveTheLandingRing) {
  FinishRun world;
  world.members[0]->letterIndex = 3;
  world.squad->finishRunContact(world.finishLine());
  world.run(0.5);
  const Vec3 landing = world.squad->finalJumpPos;
  ASSERT_NEAR(landing.y, -12.45f, 1e-4f);
  // Taken before the jump starts, because the jump itself raises the camera offset by 3.
  const float offsetY = world.follow->offset.y;
  Collider& end = *world.platformEnd->getComponent<BoxCollider>();
  world.squad->onTrigger(end);
  world.squad->onTrigger(end);  // a second contact is ignored
  EXPECT_FALSE(world.members[0]->canShoot);
  world.run(1.0);
  EXPECT_NEAR(world.player->transform().position().y, 3.0f, 1e-3f) << "on top of the column";
  EXPECT_NEAR(world.player->transform().position().z, landing.z, 1e-3f);
  EXPECT_FLOAT_EQ(world.follow->offset.y, offsetY + 3.0f) << "the camera rises";
  EXPECT_NEAR(world.follow->transform().eulerAngles().x, 45.0f, 0.1f) << "and looks down";

  std::set<Object*> passed;
  double landedAt = -1.0;
  for (int i = 0; i < 64 * 4 && landedAt < 0.0; ++i) {
    // Triggers are delivered before the frame moves the squad, so a ring has been handled by the
    // time the player falls past it.
    world.passRings(passed);
    world.frame();
    if (world.levelStored(2)) {
      landedAt = world.scene.clock().time();
    }
  }
  ASSERT_GE(landedAt, 0.0) << "the squad landed and the level is done";
  const float y = world.player->transform().position().y;
  EXPECT_LE(y, landing.y + 0.3f);
  // The squad stops up to one frame late. At 10 units a second a frame covers 10/64 = 0.156, so y
  // must end between about -12.306 and -12.15.
  EXPECT_GT(y, landing.y + 0.3f - 10.0f / 64.0f) << "stops in the frame it reaches the ring";
  const std::vector<Object*> rings = world.copiesOf("Ring");
  ASSERT_EQ(rings.size(), 4u);
  for (std::size_t i = 0; i < 3; ++i) {
    // A cracked ring is recognised by its hidden number; the landing ring keeps its number.
    EXPECT_FALSE(rings[i]->getComponent<game::Ring>()->vText->object().activeSelf())
        << "ring " << i << " cracked";
  }
  EXPECT_TRUE(rings[3]->getComponent<game::Ring>()->vText->object().activeSelf());
  EXPECT_TRUE(rings[3]->getComponent<game::Ring>()->confetis.front()->activeSelf())
      << "the landing ring throws confetti";

  // 0.3 s after the landing the ending shows and the lead is still visible. A further second makes
  // 1.3 s, past the 1.25 s at which the win panel comes.
  world.run(0.3);
  EXPECT_TRUE(world.ending->activeSelf()) << "the ending 0.25 s after the landing";
  EXPECT_EQ(world.champion->letterIndex, 3);
  EXPECT_TRUE(world.members[0]->object().activeSelf());
  world.run(1.0);
  EXPECT_TRUE(world.winPanel->activeSelf()) << "the win panel 1.25 s after the landing";
  EXPECT_FALSE(world.members[0]->object().activeSelf()) << "the lead is hidden";
}

TEST(FinishRun, ALeadLostInTheBonusRunLeavesTheColumnCrackingDownToItsLandingRing) {
  FinishRun world;
  // The column is built for index 2, so it has three rings. Lowering the lead's index afterwards
  // must not move the landing: it belongs to the column as built, not to whoever leads at the time
  // of the jump.
  world.members[0]->letterIndex = 2;
  world.squad->finishRunContact(world.finishLine());
  world.run(0.5);
  // The lead of letter 8 is knocked out by a bonus row; a runner of letter 2 leads on.
  world.members[0]->letterIndex = 0;
  world.squad->onTrigger(*world.platformEnd->getComponent<BoxCollider>());
  world.run(1.0);
  std::set<Object*> passed;
  for (int i = 0; i < 64 * 3 && !world.levelStored(2); ++i) {
    world.passRings(passed);
    world.frame();
  }
  ASSERT_TRUE(world.levelStored(2));
  const std::vector<Object*> rings = world.copiesOf("Ring");
  ASSERT_EQ(rings.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    const game::Ring& ring = *rings[i]->getComponent<game::Ring>();
    // Index 2 is the landing ring: it alone keeps its number and throws confetti.
    EXPECT_EQ(ring.vText->object().activeSelf(), i == 2) << "ring " << i;
    EXPECT_EQ(ring.confetis.front()->activeSelf(), i == 2)
        << "only the landing ring throws confetti, ring " << i;
  }
}

TEST(FinishRun, ARingTriggerWithoutARingIsIgnored) {
  FinishRun world;
  Object& fake = world.scene.createObject("Fake");
  fake.setTag("Ring");
  auto& box = fake.addComponent<BoxCollider>();
  box.setTrigger(true);
  // The tag says Ring but the object has no Ring component, so the squad must check for the
  // component before it uses it.
  world.squad->onTrigger(box);
  world.frame();
  EXPECT_FALSE(world.squad->finalJumpStart);
}

}  // namespace
