/*
 * Walks a squad into upgrade gates in a running scene and checks the gates' look, the squad's
 * stats and the messages on screen. A gate belongs to a pair whose shared flag is set when a
 * member first touches one of its gates; from then on the pair does nothing more. The touch
 * changes a stat, makes the gate swell and shows a message taken from a stock made at load. Most
 * tests build the gates, run one frame for the set-up and then move the squad, and they run at two
 * frame lengths so that timings do not depend on one of them.
 */
#include <gtest/gtest.h>

#include "game/gates/GateWorld.h"

using namespace platform;
using game::Gate;
using gatetest::GateWorld;
using gatetest::kGateX;
using Type = game::Gate::gateType;

namespace {

// The parameter is the length of a frame in seconds, which each test hands to its GateWorld.
struct Gates : testing::TestWithParam<double> {};

TEST_P(Gates, SetUpShowsTitleValueOrPictureAndTheLookForEveryType) {
  struct Case {
    Type type;
    std::int32_t value;
    const char* title;
    const char* valueText;  // null: the value label stays hidden and untouched
    int picture;            // 0 none, 1 single, 2 dual, 3 triple
    bool green;
  };
  const Case cases[] = {
      {Type::damage, 10, "Damage", "+10", 0, true},
      {Type::damage, 1, "Damage", "+1", 0, true},
      {Type::damage, 0, "Damage", "0", 0, false},
      {Type::distance, -5, "Distance", "-5", 0, false},
      {Type::fireRate, 20, "Fire Rate", "+20", 0, true},
      {Type::shootingType, 1, "Single Shot", nullptr, 1, false},
      {Type::shootingType, 2, "Dual Shot", nullptr, 2, true},
      {Type::shootingType, 3, "Tripple Shot", nullptr, 3, true},
      {Type::shootingType, 0, "Tripple Shot", nullptr, 3, true},
  };
  GateWorld gates(GetParam());
  gates.build();
  std::vector<gatetest::UpgradeGateParts> made;
  float z = 10.0f;
  for (const Case& c : cases) {
    // The pairs stand 10 units apart, from z 20 on, so all nine can be set up in one scene.
    Object& pair = gates.pair("Pair", z += 10.0f);
    made.push_back(gates.upgradeGate(pair, "Gate", 0.0f, c.type, c.value));
    // A marker text tells a label that was left alone from one that was cleared.
    made.back().value->text = "untouched";
  }
  gates.world.frame();
  for (std::size_t i = 0; i < made.size(); ++i) {
    const Case& c = cases[i];
    const gatetest::UpgradeGateParts& parts = made[i];
    SCOPED_TRACE(c.title + std::string(" ") + std::to_string(c.value));
    EXPECT_EQ(parts.title->text, c.title);
    EXPECT_EQ(parts.value->text, c.valueText != nullptr ? c.valueText : "untouched");
    EXPECT_EQ(parts.value->object().activeSelf(), c.valueText != nullptr);
    EXPECT_EQ(parts.single->activeSelf(), c.picture == 1);
    EXPECT_EQ(parts.dual->activeSelf(), c.picture == 2);
    EXPECT_EQ(parts.triple->activeSelf(), c.picture == 3);
    for (const auto& frame : parts.gate->gateMeshes) {
      // Number gates are green above zero, so a value of 0 is red. Shot gates are red for a value
      // of 1 and green for the rest.
      EXPECT_EQ(frame->sharedMaterial(), c.green ? gates.green : gates.red);
    }
    EXPECT_EQ(parts.pane->sharedMaterial(), c.green ? gates.greenPane : gates.redPane);
    EXPECT_EQ(parts.gate->gateDady.get(),
              parts.gate->object().parent()->getComponent<game::GateParent>());
  }
}

TEST_P(Gates, TakingAGateChangesTheSquadsStatWithinItsBoundsAndSaysSo) {
  struct Case {
    Type type;
    std::int32_t value;
    float startFireRate;  // set before the gate, as shop upgrades may leave it
    std::int32_t damageBonus;
    float fireRate;
    float distance;
    std::int32_t fireType;
    const char* message;
    bool greenMessage;
  };
  // One point of fire rate takes 0.005 off the time between shots, so +10 turns 0.5 into 0.45, and
  // the result is held between 0.1 and 0.5. One point of distance adds 0.01, held between 0.35 and
  // 0.75: +90 would give 1.25 and ends at 0.75. Damage has no bound in these cases and may go
  // below zero.
  const Case cases[] = {
      {Type::damage, 10, 0.5f, 10, 0.5f, 0.35f, 1, "+10 DAMAGE", true},
      {Type::damage, -4, 0.5f, -4, 0.5f, 0.35f, 1, "-4 DAMAGE", false},
      {Type::damage, 0, 0.5f, 0, 0.5f, 0.35f, 1, "0 DAMAGE", false},
      {Type::fireRate, 10, 0.5f, 0, 0.45f, 0.35f, 1, "+10 FIRE RATE", true},
      {Type::fireRate, 200, 0.5f, 0, 0.1f, 0.35f, 1, "+200 FIRE RATE", true},
      {Type::fireRate, -10, 0.5f, 0, 0.5f, 0.35f, 1, "-10 FIRE RATE", false},
      // Below the fastest bound (shop upgrades have none): any gate lifts it to the bound.
      {Type::fireRate, -2, 0.05f, 0, 0.1f, 0.35f, 1, "-2 FIRE RATE", false},
      {Type::distance, 10, 0.5f, 0, 0.5f, 0.45f, 1, "+10 DISTANCE", true},
      {Type::distance, 90, 0.5f, 0, 0.5f, 0.75f, 1, "+90 DISTANCE", true},
      {Type::distance, -3, 0.5f, 0, 0.5f, 0.35f, 1, "-3 DISTANCE", false},
      {Type::shootingType, 2, 0.5f, 0, 0.5f, 0.35f, 2, "DUAL SHOT", true},
      {Type::shootingType, 1, 0.5f, 0, 0.5f, 0.35f, 1, "SINGLE SHOT", false},
      {Type::shootingType, 3, 0.5f, 0, 0.5f, 0.35f, 3, "TRIPPLE SHOT", true},
      // Looks green, but only a type of 2 or more is good news; passed on unchanged.
      {Type::shootingType, 0, 0.5f, 0, 0.5f, 0.35f, 0, "TRIPPLE SHOT", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.type)) + " " + std::to_string(c.value));
    GateWorld gates(GetParam());
    Object& pair = gates.pair("Pair");
    gatetest::UpgradeGateParts parts = gates.upgradeGate(pair, "Left", -kGateX, c.type, c.value);
    gates.build();
    gates.world.frame();
    game::PlayerController& squad = *gates.world.squad;
    // Set after the set-up frame, so the gate starts from exactly this value.
    squad.fireRate = c.startFireRate;
    gates.walkInto(-kGateX);
    EXPECT_TRUE(pair.getComponent<game::GateParent>()->isUsed);
    EXPECT_EQ(squad.damageBonus, c.damageBonus);
    EXPECT_FLOAT_EQ(squad.fireRate, c.fireRate);
    // Shooters carry their own copy of the fire rate, so changing the squad's number alone would
    // not change how fast they shoot.
    EXPECT_FLOAT_EQ(gates.world.members[0]->fireRate, squad.fireRate) << "handed to the member";
    EXPECT_FLOAT_EQ(squad.distance, c.distance);
    EXPECT_EQ(squad.fireType, c.fireType);
    const auto shown = gates.messages();
    // The line below takes the first message, so a wrong count has to stop the test.
    ASSERT_EQ(shown.size(), 1u);
    const auto& label = *shown[0]->getComponent<UiText>();
    EXPECT_EQ(label.text, c.message);
    EXPECT_EQ(label.color, c.greenMessage ? Vec4(0, 1, 0, 1) : Vec4(1, 0, 0, 1));
    EXPECT_TRUE(shown[0]->activeSelf());
    EXPECT_EQ(shown[0]->getComponent<RectTransform>()->anchoredPosition, Vec2(0, 450));
    // For a shot type the value label is left alone, so it still has the empty text it was made
    // with.
    EXPECT_EQ(parts.value->text.empty(), c.type == Type::shootingType);
  }
}

TEST_P(Gates, TwoMembersInOneGateOrInBothGatesOfAPairGiveOneChangeAndOneMessage) {
  // With the small spread both members walk into the left gate. With twice kGateX the second
  // member stands in the right gate while the first is in the left one.
  for (const float spread : {0.5f, 2.0f * kGateX}) {
    SCOPED_TRACE(spread);
    GateWorld gates(GetParam(), 2);
    Object& pair = gates.pair("Pair");
    gates.upgradeGate(pair, "Left", -kGateX, Type::damage, 5);
    gates.upgradeGate(pair, "Right", kGateX, Type::damage, 7);
    gates.build();
    gates.world.members[1]->transform().setLocalPosition({spread, 0, 0});
    gates.world.frame();
    gates.walkInto(-kGateX);
    // With a member in each gate, whichever contact comes first takes its gate.
    const std::int32_t taken = gates.world.squad->damageBonus;
    EXPECT_TRUE(taken == 5 || (spread > 1.0f && taken == 7)) << taken;
    EXPECT_EQ(gates.messages().size(), 1u);
    // Stepping out of the gates first makes the next walk a new contact.
    gates.stepBack();
    gates.walkInto(kGateX);
    EXPECT_EQ(gates.world.squad->damageBonus, taken) << "a used pair does nothing more";
    EXPECT_EQ(gates.messages().size(), 1u);
  }
}

TEST_P(Gates, AColliderOutsideTheSquadChangesNothingAndLeavesThePairOpen) {
  GateWorld gates(GetParam());
  Object& pair = gates.pair("Pair");
  gates.upgradeGate(pair, "Left", -kGateX, Type::distance, 10);
  gates.build();
  Object& loose = gates.world.scene.createObject("LooseShooter");
  // The tag matches a squad member's, so the tag alone must not be enough to take a gate.
  loose.setTag("Shooter");
  loose.transform().setPosition({-6, 0, gatetest::kGateZ});
  loose.addComponent<Rigidbody>().setUseGravity(false);
  loose.addComponent<BoxCollider>().setSize({0.4f, 1, 0.4f});
  // The collider spends a frame beside the gates before it is moved in, so that the contact starts
  // while the scene is running.
  gates.world.frame();
  loose.transform().setPosition({-kGateX, 0.5f, gatetest::kGateZ});
  gates.world.run(0.1);
  EXPECT_FALSE(pair.getComponent<game::GateParent>()->isUsed);
  EXPECT_FLOAT_EQ(gates.world.squad->distance, 0.35f);
  EXPECT_TRUE(gates.messages().empty());

  gates.walkInto(-kGateX);
  EXPECT_TRUE(pair.getComponent<game::GateParent>()->isUsed) << "the squad still can take it";
  EXPECT_FLOAT_EQ(gates.world.squad->distance, 0.45f);
}

TEST_P(Gates, ATakenGateSwellsInXAndYAndSettlesBack) {
  GateWorld gates(GetParam());
  Object& pair = gates.pair("Pair");
  Object& gate = gates.upgradeGate(pair, "Left", -kGateX, Type::damage, 1).gate->object();
  // A scale that differs on each axis shows that the swelling multiplies the gate's own scale: 2 *
  // 1.17 = 2.34 in x and 1.17 in y.
  gate.transform().setLocalScale({2, 1, 0.5f});
  gates.build();
  gates.world.frame();
  gates.walkInto(-kGateX, gatetest::kGateZ, pair.getComponent<game::GateParent>());
  ASSERT_TRUE(pair.getComponent<game::GateParent>()->isUsed);
  // Swollen after 0.1 s and until the hold of 0.15 s ends; back 0.1 s later.
  gates.world.run(0.125);
  EXPECT_NEAR(gate.transform().localScale().x, 2 * 1.17f, 1e-4f);
  EXPECT_NEAR(gate.transform().localScale().y, 1.17f, 1e-4f);
  EXPECT_EQ(gate.transform().localScale().z, 0.5f) << "depth is left alone";
  // By now 0.275 seconds have passed, just beyond the end of the settling at 0.25.
  gates.world.run(0.15);
  EXPECT_NEAR(gate.transform().localScale().x, 2.0f, 1e-4f);
  EXPECT_NEAR(gate.transform().localScale().y, 1.0f, 1e-4f);
}

TEST_P(Gates, AMessageSwellsSettlesFadesInTenStepsAndGoesAtItsTimes) {
  GateWorld gates(GetParam());
  Object& pair = gates.pair("Pair");
  gates.upgradeGate(pair, "Left", -kGateX, Type::fireRate, 10);
  gates.build();
  gates.world.frame();
  gates.walkInto(-kGateX, gatetest::kGateZ, pair.getComponent<game::GateParent>());
  ASSERT_EQ(gates.messages().size(), 1u);
  // A Ref can be tested after its object is gone, which lets the loop notice both a destroyed and
  // a deactivated message.
  const Ref<Object> message = gates.messages()[0];
  const auto& label = *message->getComponent<UiText>();
  const double frame = GetParam();
  const double start = gates.world.scene.clock().time();  // it first ran in this frame
  std::vector<double> fadeSteps;  // when each step of the fade showed, from the start
  float alpha = label.color.w;
  float green = label.color.y;
  float biggest = 0.0f;
  double removedAt = -1.0;
  // The limit of 3 seconds ends the loop if the message stays. removedAt is then still -1 and the
  // checks at the end fail.
  while (removedAt < 0.0 && gates.world.scene.clock().time() - start < 3.0) {
    gates.world.frame();
    const double t = gates.world.scene.clock().time() - start;
    // This comes before any read of the label, which would be invalid if the message had been
    // destroyed.
    if (!message || !message->activeSelf()) {
      removedAt = t;
      break;
    }
    // Keeping the lowest green of all frames catches a change of colour that lasts a single frame.
    green = std::min(green, label.color.y);
    const float scale = message->transform().localScale().x;
    biggest = std::max(biggest, scale);
    // The settling ends at 0.49 seconds and one more frame is allowed for it to show. The window
    // closes where the fade begins.
    if (t >= 0.49 + frame && t < 0.65) {
      EXPECT_NEAR(scale, 1.0f, 1e-4f) << "settled at " << t;
    }
    // The alpha stays exactly the same between steps, so any difference marks one. Two steps
    // falling into one frame would show as 0.2 and fail.
    if (label.color.w != alpha) {
      EXPECT_NEAR(alpha - label.color.w, 0.1f, 1e-5f) << "a tenth at a time";
      alpha = label.color.w;
      fadeSteps.push_back(t);
    }
  }
  EXPECT_NEAR(biggest, 1.15f, 1e-3f) << "swollen from the template's 0.5 to 1.15";
  ASSERT_EQ(fadeSteps.size(), 10u);
  for (std::size_t i = 0; i < fadeSteps.size(); ++i) {
    // The steps are due at 0.65, 0.75 and so on up to 1.55, and the message goes 0.1 seconds after
    // the last. A step shows in the first frame at or after its time, and 1e-9 allows for rounding
    // in the summed frame times.
    const double due = 0.65 + 0.1 * static_cast<double>(i);
    EXPECT_GE(fadeSteps[i], due - 1e-9) << "step " << i;
    EXPECT_LT(fadeSteps[i], due + frame + 1e-9) << "step " << i << ": no later than its frame";
  }
  EXPECT_NEAR(alpha, 0.0f, 1e-5f) << "ten steps from 1";
  EXPECT_EQ(green, 1.0f) << "in the gate's green all along";
  EXPECT_GE(removedAt, 1.65 - 1e-9);
  EXPECT_LT(removedAt, 1.65 + frame + 1e-9) << "gone 1.65 s after it was shown";
  EXPECT_TRUE(message) << "kept, inactive, for the next gate";
}

TEST_P(Gates, AMessageShownAgainStartsFromTheTemplatesLookAndMakesNoSceneObject) {
  GateWorld gates(GetParam());
  gates.upgradeGate(gates.pair("First"), "Gate", 0, Type::damage, 3);
  gates.upgradeGate(gates.pair("Second", 12), "Gate", 0, Type::damage, -2);
  gates.build();
  gates.world.frame();
  // Counted after the set-up frame, so everything made at load is included and any object made for
  // a message later would show.
  const std::size_t objects = gates.world.scene.objectCount();
  gates.walkInto(0);
  ASSERT_EQ(gates.messages().size(), 1u);
  const Ref<Object> first = gates.messages()[0];
  // Two seconds are more than the 1.65 a message lasts, so the first one is free again. Its alpha
  // has run down to 0 and its scale has settled at 1, and both must be reset before it is shown
  // with the new text.
  gates.world.run(2.0);
  ASSERT_TRUE(gates.messages().empty()) << "faded";
  gates.walkInto(0, 12);
  const auto shown = gates.messages();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], first.get()) << "the faded one serves again";
  EXPECT_EQ(gates.world.scene.objectCount(), objects) << "made at load";
  const auto& label = *shown[0]->getComponent<UiText>();
  EXPECT_EQ(label.text, "-2 DAMAGE");
  EXPECT_EQ(label.color, Vec4(1, 0, 0, 1)) << "opaque again, in red";
  EXPECT_LT(shown[0]->transform().localScale().x, 1.0f) << "swelling from the template's 0.5";
  gates.world.run(0.5);
  EXPECT_NEAR(shown[0]->transform().localScale().x, 1.0f, 1e-4f) << "settled";
}

TEST_P(Gates, GatesTakenInQuickSuccessionShowOverlappingMessagesInOnePlace) {
  GateWorld gates(GetParam());
  gates.upgradeGate(gates.pair("First"), "Gate", 0, Type::damage, 3);
  gates.upgradeGate(gates.pair("Second", 12), "Gate", 0, Type::shootingType, 2);
  gates.build();
  gates.world.frame();
  gates.walkInto(0);
  // After half a second the first message is still showing, so the second gate cannot take it over
  // and needs another one.
  gates.world.run(0.5);
  gates.walkInto(0, 12);
  const auto shown = gates.messages();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0]->getComponent<UiText>()->text, "+3 DAMAGE");
  EXPECT_EQ(shown[1]->getComponent<UiText>()->text, "DUAL SHOT");
  EXPECT_EQ(shown[0]->getComponent<RectTransform>()->anchoredPosition,
            shown[1]->getComponent<RectTransform>()->anchoredPosition);
}

TEST_P(Gates, MovingGatesSlideToTheirMirrorPlaceAndRepeatForTheSameLevel) {
  // Builds a fresh world for a level and records the left gate's x every 0.05 seconds for 8
  // seconds, long enough to rest, slide across and reach the far side. The level is stored before
  // build because the random numbers are seeded from it.
  const auto track = [](double frameSeconds, std::int32_t level) {
    GateWorld gates(frameSeconds);
    gates.world.levels.add(level);
    gates.world.store.setInt("level", level);
    Object& pair = gates.pair("Pair");
    gatetest::UpgradeGateParts left = gates.upgradeGate(pair, "Left", -kGateX, Type::damage, 1);
    gatetest::UpgradeGateParts middle = gates.upgradeGate(pair, "Middle", 0, Type::damage, 1);
    left.gate->isMoving = true;
    middle.gate->isMoving = true;
    gates.build();
    std::vector<float> xs;
    for (int i = 0; i < 8 * 20; ++i) {
      gates.world.run(0.05);
      xs.push_back(left.gate->transform().localPosition().x);
      // A gate's target is its own x with the sign turned, so a gate at 0 has nowhere to go.
      EXPECT_EQ(middle.gate->transform().localPosition().x, 0.0f) << "nothing to slide to";
    }
    EXPECT_GE(left.gate->speed, 1.5f);
    EXPECT_LT(left.gate->speed, 2.25f);
    return xs;
  };
  const std::vector<float> first = track(GetParam(), 3);
  // The comparison is exact, float by float, so the rests and speeds must come from the level's
  // own generator and from nothing that differs between runs.
  EXPECT_EQ(first, track(GetParam(), 3)) << "the same level slides the same way";
  EXPECT_NE(first, track(GetParam(), 4)) << "another level draws other speeds";
  const auto [low, high] = std::minmax_element(first.begin(), first.end());
  EXPECT_NEAR(*low, -kGateX, 1e-3f);
  EXPECT_NEAR(*high, kGateX, 1e-3f) << "slid across to its mirror place";
  // The first sample is taken after 0.05 seconds, well inside the rest, so the gate must not have
  // moved at all.
  EXPECT_EQ(first.front(), -kGateX) << "rests before its first slide (at least 0.5 s)";
}

// 1/64 is exact in binary and its sums carry no rounding, while 1/60 is rounded, so steps that
// fall due close to a frame's edge are tried both ways.
INSTANTIATE_TEST_SUITE_P(FrameTimes, Gates, testing::Values(1.0 / 60.0, 1.0 / 64.0));

}  // namespace
