/*
 * Checks the numbers that follow from a letter index: its power of two, the short text shown for
 * that value and its damage. The tests walk tables of cases through free functions and need no
 * scene. Many cases sit at the edges of the number range, where a result is held at a limit or
 * changes form.
 */
#include <gtest/gtest.h>

#include <limits>

#include "game/common/LetterIndex.h"
#include "game/common/ValueDisplay.h"

namespace {

// The value is 2 to the power of index + 1, so index 9 gives 1024. Index 30 would need 2^31, one
// more than a signed 32-bit number holds, and index 127 needs 2^128, past the largest float.
TEST(LetterIndex, ValueAndDisplayAtTheEdgesOfTheNumberRange) {
  struct Case {
    std::int32_t index;
    std::int32_t value;
    const char* shown;
  };
  const Case cases[] = {
      {0, 2, "2"},
      {9, 1024, "1K"},
      {10, 2048, "2K"},
      {19, 1048576, "1M"},
      {29, 1073741824, "1B"},
      {30, std::numeric_limits<std::int32_t>::max(), "2B"},  // held at the 32-bit limit
      {126, std::numeric_limits<std::int32_t>::max(), "2B"},
      {127, std::numeric_limits<std::int32_t>::min(), "-2147483648"},  // the float overflows
  };
  for (const Case& c : cases) {
    EXPECT_EQ(game::letterValue(c.index), c.value) << c.index;
    EXPECT_EQ(game::valueDisplay(game::letterValue(c.index)), c.shown) << c.index;
  }
  // 2 to the power of -2 is 0.25, which comes out as 0.
  EXPECT_EQ(game::letterValue(-3), 0);
}

TEST(ValueDisplay, TruncatesToWholeThousandsMillionsAndBillions) {
  struct Case {
    std::int32_t value;
    const char* shown;
  };
  for (const Case c : {Case{999, "999"}, Case{0, "0"}, Case{-14, "-14"}, Case{1000, "1K"},
                       Case{1999, "1K"}, Case{999999, "999K"}, Case{1000000, "1M"},
                       Case{999999999, "999M"}, Case{1000000000, "1B"}}) {
    EXPECT_EQ(game::valueDisplay(c.value), c.shown) << c.value;
  }
}

// The base is index + 1 times 4, 8, 12 or 16, and the factor rises at indexes 1, 4 and 9: index 3
// gives 4 * 8 = 32, index 4 gives 5 * 12 = 60. The second argument is added on top.
TEST(LetterIndex, DamageGrowsWithTheLetterAndHonoursTheMinimum) {
  struct Case {
    std::int32_t index;
    std::int32_t base;
  };
  for (const Case c : {Case{0, 4}, Case{1, 16}, Case{2, 24}, Case{3, 32}, Case{4, 60}, Case{5, 72},
                       Case{8, 108}, Case{9, 160}, Case{10, 176}, Case{15, 256}}) {
    EXPECT_EQ(game::letterDamage(c.index, 0, 2), c.base) << c.index;
    EXPECT_EQ(game::letterDamage(c.index, 5, 2), c.base + 5) << c.index;
  }
  // minDamage 20: index 0 and 1 are raised to it, index 2 is above it.
  EXPECT_EQ(game::letterDamage(0, 0, 20), 20);
  EXPECT_EQ(game::letterDamage(1, 0, 20), 20);
  EXPECT_EQ(game::letterDamage(2, 0, 20), 24);
  // Here index + 1 is 2147483647, and 16 times that needs more than 32 bits.
  EXPECT_EQ(game::letterDamage(std::numeric_limits<std::int32_t>::max() - 1, 0, 2),
            std::numeric_limits<std::int32_t>::max())
      << "held within 32 bits";
}

}  // namespace
