/*
 * Compares readQuickDecimal with strtod, which serves as the reference for both the value and the
 * place where reading stops. The reader may decline a text by returning false; what it accepts has
 * to match to the last bit. One test fixes which texts are accepted, the other runs generated
 * numbers through both readers.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/data/QuickDecimal.h"

using namespace platform;

namespace {

// A double's bits, to tell apart values that compare equal (0 and -0).
std::uint64_t bitsOf(double value) {
  // Copying the bytes is the defined way to view a double as an integer; a pointer cast would
  // break the aliasing rules.
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

// What strtod makes of `text`, and the quick reader's answer beside it.
void expectAsStrtod(const std::string& text, bool quick) {
  SCOPED_TRACE(text);
  char* libraryEnd = nullptr;
  const double library = std::strtod(text.c_str(), &libraryEnd);
  const char* end = nullptr;
  double value = 0.0;
  // ASSERT leaves only this helper, so the caller's loop goes on to the next text.
  ASSERT_EQ(readQuickDecimal(text.c_str(), end, value), quick);
  if (quick) {
    EXPECT_EQ(bitsOf(value), bitsOf(library)) << value << " against " << library;
    EXPECT_EQ(end, libraryEnd);
  }
}

TEST(QuickDecimal, ReadsTheDataFilesNumbersBitForBitAsStrtodAndLeavesTheRestToIt) {
  struct Case {
    const char* text;
    bool quick;
  };
  // Integers of up to 15 digits and powers of ten up to 1e22 are exact in a double, so one
  // multiplication or division rounds just once. That is where the accepted cases end: 15 digits
  // pass and 16 do not, 1e22 passes and 1e23 does not.
  const Case cases[] = {
      {"0", true},
      {"-0", true},
      {"0.35", true},
      {"-12.5", true},
      {"1e3", true},
      {"2.5E-4", true},
      {"7e+2", true},
      {"0.1", true},
      {"0.30000000000000004", false},
      {"123456789012345", true},
      {"1234567890123456", false},
      {"0.000000000000000000001", true},
      {"1e22", true},
      {"1e23", false},
      {"1e-22", true},
      {"1e-23", false},
      {"0e999", true},
      {"0e99999", false},
      {"3.14159,", true},
      {"42]", true},
      {"1.5.3", true},
      {"1.", false},
      {".5", false},
      {"+1", false},
      {" 1", false},
      {"0x10", false},
      {"-0X1p3", false},
      {"inf", false},
      {"nan", false},
      {"-", false},
      {"", false},
      {"1e", false},
      {"1e+", false},
      {"5ex", false},
  };
  for (const Case& c : cases) {
    expectAsStrtod(c.text, c.quick);
  }
}

TEST(QuickDecimal, EveryShortDecimalRoundsAsStrtodRoundsIt) {
  // Mantissas of 1 to 15 digits, with the point anywhere and exponents near
  // the ends of the quick range: any rounding slip shows in the last bit.
  std::uint64_t seed = 0x9e3779b97f4a7c15ull;
  const auto next = [&seed] {
    // A xorshift generator: the state must not be zero, or it would stay zero. The fixed seed
    // gives the same numbers on every run.
    seed ^= seed << 13;
    seed ^= seed >> 7;
    seed ^= seed << 17;
    return seed;
  };
  int quick = 0;
  for (int n = 0; n < 20000; ++n) {
    const std::size_t length = 1 + next() % 15;
    std::string digits;
    for (std::size_t i = 0; i < length; ++i) {
      digits += static_cast<char>('0' + next() % 10);
    }
    // For digits "4071", point 2 gives "40.71", point 4 gives "4071", and point 0 keeps just the
    // first digit, "4".
    const std::size_t point = next() % (length + 1);
    std::string text = (next() % 2 == 0 ? "-" : "") + digits.substr(0, point == 0 ? 1 : point);
    if (point != 0 && point < length) {
      text += "." + digits.substr(point);
    }
    if (next() % 3 == 0) {
      // The cast comes before the subtraction, since unsigned arithmetic would wrap below zero.
      // The exponents run from -15 to 14.
      text += "e" + std::to_string(static_cast<int>(next() % 30) - 15);
    }
    const char* end = nullptr;
    double value = 0.0;
    if (readQuickDecimal(text.c_str(), end, value)) {
      char* libraryEnd = nullptr;
      const double library = std::strtod(text.c_str(), &libraryEnd);
      ASSERT_EQ(bitsOf(value), bitsOf(library)) << text;
      ASSERT_EQ(end, libraryEnd) << text;
      ++quick;
    }
  }
  // Declined texts are skipped above, so without this count a reader that declined everything
  // would pass.
  EXPECT_GT(quick, 15000) << "nearly all such numbers are read quickly";
}

}  // namespace
