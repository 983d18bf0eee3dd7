/*
 * Pins down the random numbers that levels are made from: the seeded generator, the conversions
 * from raw bits to the unit interval, and the ranges drawn through Random. Random keeps one shared
 * state behind static calls, so the tests call seed before drawing, which also makes their
 * statistical checks repeat exactly.
 */
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <vector>

#include "platform/random/Random.h"
#include "platform/random/SeededRandom.h"
#include "platform/random/UnitInterval.h"

using namespace platform;

namespace {

TEST(SeededRandom, EqualSeedsRepeatTheSequenceAndOthersDoNot) {
  SeededRandom a(5);
  SeededRandom b(5);
  SeededRandom c(6);
  int differences = 0;
  for (int i = 0; i < 1000; ++i) {
    const double value = a.nextDouble();
    ASSERT_EQ(value, b.nextDouble()) << "draw " << i;
    ASSERT_GE(value, 0.0);
    ASSERT_LT(value, 1.0);
    differences += value != c.nextDouble() ? 1 : 0;
  }
  EXPECT_GT(differences, 990);
}

TEST(SeededRandom, TheSequenceIsTheSameOnEveryStandardLibrary) {
  // Levels depend on these numbers: they come from the standard's Mersenne
  // twister and our own 53-bit conversion, never from a library distribution.
  struct Case {
    std::uint32_t seed;
    std::array<double, 3> first;
  };
  const Case cases[] = {
      {1, {0.417022004702574, 0.7203244934421581, 0.00011437481734488664}},
      {7, {0.07630828937395717, 0.7799187922401146, 0.4384092314408935}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seed);
    SeededRandom generator(c.seed);
    for (double expected : c.first) {
      // Compared exactly, not nearly: a last-bit difference in the conversion would already be a
      // different sequence.
      EXPECT_EQ(generator.nextDouble(), expected);
    }
  }
}

TEST(UnitInterval, ConversionsReachTheEndsTheyPromise) {
  EXPECT_EQ(unitFloatClosed(0u), 0.0f);
  EXPECT_EQ(unitFloatClosed(0xFFu), 0.0f) << "only the top 24 bits count";
  EXPECT_EQ(unitFloatClosed(0xFFFFFFFFu), 1.0f);
  // Dropping the low 8 bits leaves 0x800000 = 8388608, divided by 2^24 - 1 so that the largest
  // input gives exactly 1. The double version divides by 2^53 instead and so stays below 1.
  EXPECT_EQ(unitFloatClosed(0x80000000u), 8388608.0f / 16777215.0f);
  EXPECT_EQ(unitDoubleHalfOpen(0u, 0u), 0.0);
  EXPECT_EQ(unitDoubleHalfOpen(0xFFFFFFFFu, 0xFFFFFFFFu), 1.0 - 1.0 / 9007199254740992.0);
}

TEST(Random, ASeedRepeatsEveryKindOfDraw) {
  const auto draws = [] {
    std::vector<double> out;
    for (int i = 0; i < 100; ++i) {
      out.push_back(static_cast<double>(Random::range(0.05f, 0.1f)));
      out.push_back(Random::range(0, 360));
      out.push_back(static_cast<double>(Random::value()));
    }
    return out;
  };
  Random::seed(42);
  const std::vector<double> first = draws();
  Random::seed(42);
  EXPECT_EQ(draws(), first);
  Random::seed(43);
  EXPECT_NE(draws(), first);
}

TEST(Random, FloatRangesStayWithinBothEnds) {
  Random::seed(1);
  struct Case {
    float minimum;
    float maximum;
  };
  // The fourth pair is given in reverse and the fifth has no width; both must still stay between
  // the smaller and the larger number.
  const Case cases[] = {{0.05f, 0.1f}, {0.75f, 1.5f}, {-1.5f, -0.75f}, {2.0f, -2.0f}, {3.0f, 3.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.minimum << " to " << c.maximum);
    const float low = std::min(c.minimum, c.maximum);
    const float high = std::max(c.minimum, c.maximum);
    // Each extreme starts at the opposite end, so the first draw already replaces it or equals it.
    float seenLow = high;
    float seenHigh = low;
    for (int i = 0; i < 20000; ++i) {
      const float value = Random::range(c.minimum, c.maximum);
      ASSERT_GE(value, low);
      ASSERT_LE(value, high);
      seenLow = std::min(seenLow, value);
      seenHigh = std::max(seenHigh, value);
    }
    // With 20000 draws, the chance that an even spread misses the lowest thousandth is about
    // e^-20.
    EXPECT_LE(seenLow, low + (high - low) * 0.001f);
    EXPECT_GE(seenHigh, high - (high - low) * 0.001f);
  }
}

TEST(Random, IntegerRangesExcludeTheUpperEndAndAreEven) {
  Random::seed(7);
  std::array<int, 6> counts{};
  for (int i = 0; i < 60000; ++i) {
    const int value = Random::range(3, 9);
    ASSERT_GE(value, 3);
    ASSERT_LT(value, 9);
    // The ASSERTs above leave the test on a bad value, so 3 to 8 map to indices 0 to 5 and nothing
    // else gets here.
    ++counts[static_cast<std::size_t>(value - 3)];
  }
  for (const int count : counts) {
    EXPECT_NEAR(count, 10000, 400);  // about four standard deviations
  }
  EXPECT_EQ(Random::range(5, 5), 5) << "an empty range gives its lower end";
  EXPECT_EQ(Random::range(5, 2), 5);
  for (int i = 0; i < 1000; ++i) {
    // The width of this range, 2^32 - 1, does not fit in an int, so the range must not be computed
    // with a signed subtraction.
    const int wide = Random::range(INT_MIN, INT_MAX);
    ASSERT_LT(wide, INT_MAX);
    ASSERT_EQ(Random::range(-4, -3), -4);
  }
}

}  // namespace
