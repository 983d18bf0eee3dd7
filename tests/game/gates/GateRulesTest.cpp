/*
 * Checks the texts, colours and steps of the gates as plain functions, without a scene. Upgrade
 * gates turn a number or a shot type into a label, a look and a message, while value gates show a
 * power of two and translate it into a signed step. The tables lean on zero, negative numbers and
 * the ends of the 32-bit range, where the sign or the negation needs care.
 */
#include "game/gates/GateRules.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using namespace game::gates;

TEST(GateRules, ValueLabelsCarryAPlusOnlyAboveZero) {
  struct Case {
    std::int32_t value;
    const char* text;
  };
  for (const Case c :
       {Case{10, "+10"}, Case{1, "+1"}, Case{0, "0"}, Case{-1, "-1"}, Case{-25, "-25"},
        Case{std::numeric_limits<std::int32_t>::min(), "-2147483648"}}) {
    EXPECT_EQ(signedValueText(c.value), c.text) << c.value;
  }
}

TEST(GateRules, ShootingTypesAreNamedAndColouredByTheirValue) {
  struct Case {
    std::int32_t value;
    const char* title;
    bool green;
  };
  // Only single shot is a step down; every value that is neither 1 nor 2 is triple.
  for (const Case c : {Case{1, "Single Shot", false}, Case{2, "Dual Shot", true},
                       Case{3, "Tripple Shot", true}, Case{0, "Tripple Shot", true},
                       Case{-4, "Tripple Shot", true}, Case{7, "Tripple Shot", true}}) {
    EXPECT_EQ(shootingTypeTitle(c.value), c.title) << c.value;
    EXPECT_EQ(shootingTypeLooksGreen(c.value), c.green) << c.value;
  }
}

// With two arguments a space is put between them whatever they hold, so two empty labels still
// give one space. With one argument nothing is added.
TEST(GateRules, MessagesPutTheValueBeforeTheTitleInCapitals) {
  EXPECT_EQ(messageText("+10", "Fire Rate"), "+10 FIRE RATE");
  EXPECT_EQ(messageText("-5", "Damage"), "-5 DAMAGE");
  EXPECT_EQ(messageText("0", "Distance"), "0 DISTANCE");
  EXPECT_EQ(messageText("Dual Shot"), "DUAL SHOT");
  EXPECT_EQ(messageText("Tripple Shot"), "TRIPPLE SHOT");
  EXPECT_EQ(messageText("", ""), " ") << "labels left empty still give a message";
}

// The number shown is 2 to the power of the value, written with at most seven significant digits.
// 2^20 = 1048576 just fits, while 2^24 = 16777216 has eight digits and turns into 1.677722e+07.
// Negative powers give fractions: -3 shows 0.125.
TEST(GateRules, ValueGatesShowTheirSignAndTheirPowerOfTwo) {
  struct Case {
    bool multiply;
    std::int32_t value;
    const char* text;
  };
  for (const Case c :
       {Case{true, 1, "\u00d72"}, Case{true, 3, "\u00d78"}, Case{false, 2, "\u00f74"},
        Case{true, 0, "\u00d71"}, Case{false, 0, "\u00f71"}, Case{true, 10, "\u00d71024"},
        Case{true, 20, "\u00d71048576"}, Case{true, 24, "\u00d71.677722e+07"},
        Case{false, -1, "\u00f70.5"}, Case{true, -3, "\u00d70.125"}}) {
    EXPECT_EQ(valueGateText(c.multiply, c.value), c.text) << c.multiply << " " << c.value;
  }
}

// Multiplying by 2^value is the same as adding value to an exponent, and dividing the same as
// subtracting it. Negating the smallest number would give 2147483648, which 32 bits cannot hold,
// so that step is held at the largest. The largest number can be negated without a limit.
TEST(GateRules, AValueGateStepAddsToMultiplyAndTakesAwayToDivide) {
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  struct Case {
    bool multiply;
    std::int32_t value;
    std::int32_t step;
  };
  for (const Case c : {Case{true, 2, 2}, Case{false, 2, -2}, Case{true, 0, 0}, Case{false, 0, 0},
                       Case{false, -3, 3}, Case{true, kMin, kMin}, Case{false, kMin, kMax},
                       Case{false, kMax, -kMax}}) {
    EXPECT_EQ(valueGateStep(c.multiply, c.value), c.step) << c.multiply << " " << c.value;
  }
}

}  // namespace
