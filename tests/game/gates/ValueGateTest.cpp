/*
 * Runs multiply and divide gates against a real squad scene, once per frame length. Each test
 * builds its gates before calling build(), runs another frame, sets the members' state, and then
 * moves something into a trigger. The outcome is read from the members' letterIndex, the pair's
 * shared isUsed flag and the gate itself. A gate's value is an exponent: it is added to or
 * subtracted from letterIndex, while the label shows the matching power of two.
 */
#include <gtest/gtest.h>

#include "game/gates/GateWorld.h"

using namespace platform;
using gatetest::GateWorld;
using gatetest::kGateX;

namespace {

struct ValueGates : testing::TestWithParam<double> {};

TEST_P(ValueGates, MultiplyAndDivideMoveEveryLetterByTheirPowerWithTheFloorAtZero) {
  struct Case {
    bool multiply;
    std::int32_t value;
    std::vector<std::int32_t> before;
    std::vector<std::int32_t> after;
    const char* label;
  };
  // Multiply with value 2 reads ×4 and moves letters 1 and 3 to 3 and 5. Divide with value 3 reads
  // ÷8: letter 5 becomes 2, while 1 would become -2 and is held at 0.
  const Case cases[] = {
      {true, 2, {1, 3}, {3, 5}, "\u00d74"},  {false, 1, {1, 3}, {0, 2}, "\u00f72"},
      {false, 3, {1, 5}, {0, 2}, "\u00f78"},  // a divide beyond the letter stops at 2
      {true, 0, {2, 0}, {2, 0}, "\u00d71"},  {false, 0, {2, 0}, {2, 0}, "\u00f71"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // A new world for each case keeps a used pair from carrying over into the next one.
    GateWorld gates(GetParam(), 2);
    Object& pair = gates.pair("Pair");
    game::ValueGate& gate = gates.valueGate(pair, "Left", -kGateX, c.multiply, c.value);
    gates.build();
    gates.world.frame();
    for (std::size_t i = 0; i < c.before.size(); ++i) {
      gates.world.members[i]->letterIndex = c.before[i];
    }
    EXPECT_EQ(gate.vText->text, c.label);
    EXPECT_EQ(gate.gateMeshes[0]->sharedMaterial(), c.multiply ? gates.green : gates.red);
    // These compare pointers, so the gate must use the registry's own material. The pane takes
    // multiplyGreen or divideRed, not the transparent green and red that are also registered.
    EXPECT_EQ(gate.transparentMesh->sharedMaterial(),
              c.multiply ? gates.multiplyPane : gates.dividePane);
    gates.walkInto(-kGateX);
    EXPECT_TRUE(pair.getComponent<game::GateParent>()->isUsed) << "a value of 0 uses it too";
    for (std::size_t i = 0; i < c.after.size(); ++i) {
      EXPECT_EQ(gates.world.members[i]->letterIndex, c.after[i]) << "member " << i;
    }
    EXPECT_TRUE(gates.messages().empty()) << "value gates show no message";
    gates.world.run(0.05);
    EXPECT_GT(gate.transform().localScale().x, 1.05f) << "it pulses";
  }
}

TEST_P(ValueGates, AnythingEnteringTakesItAndTheOtherGateOfAUsedPairDoesNothing) {
  GateWorld gates(GetParam());
  Object& pair = gates.pair("Pair");
  gates.valueGate(pair, "Left", -kGateX, false, 1);
  gates.valueGate(pair, "Right", kGateX, true, 3);
  gates.build();
  // At x -6 its box ends at -5.8, clear of the left gate, which starts at -3.8. The frame below
  // runs with it outside, so the later move is a real entry. Gravity is off to keep it at the
  // height it is given.
  Object& loose = gates.world.scene.createObject("LooseShooter");
  loose.transform().setPosition({-6, 0, gatetest::kGateZ});
  loose.addComponent<Rigidbody>().setUseGravity(false);
  loose.addComponent<BoxCollider>().setSize({0.4f, 1, 0.4f});
  gates.world.frame();
  gates.world.members[0]->letterIndex = 2;
  loose.transform().setPosition({-kGateX, 0.5f, gatetest::kGateZ});
  gates.world.run(0.05);
  EXPECT_TRUE(pair.getComponent<game::GateParent>()->isUsed) << "taken by a loose shooter";
  EXPECT_EQ(gates.world.members[0]->letterIndex, 1) << "and the squad's letters divided";

  gates.walkInto(kGateX);
  // Had the second gate still worked, its value of 3 would have raised the letter from 1 to 4.
  EXPECT_EQ(gates.world.members[0]->letterIndex, 1) << "the multiply gate of the pair is spent";
}

TEST_P(ValueGates, AMultiplyGateSpinsEveryMemberOnce) {
  GateWorld gates(GetParam(), 2);
  game::ValueGate& gate = gates.valueGate(gates.pair("Pair"), "Gate", 0, true, 1);
  gate.isMoving = true;  // slides only after its first wait: still in place here
  gates.build();
  gates.world.frame();
  // Set beforehand, so that finding it false afterwards shows the gate started the spin.
  for (game::ShootManager* member : gates.world.members) {
    member->canRotate = true;
  }
  gates.walkInto(0);
  for (game::ShootManager* member : gates.world.members) {
    EXPECT_EQ(member->letterIndex, 1);
    EXPECT_FALSE(member->canRotate) << "spinning";
    EXPECT_FALSE(member->canShoot) << "holding fire while it spins";
  }
  EXPECT_GE(gate.speed, 1.5f);
  EXPECT_LT(gate.speed, 2.25f);
}

INSTANTIATE_TEST_SUITE_P(FrameTimes, ValueGates, testing::Values(1.0 / 60.0, 1.0 / 64.0));

}  // namespace
