/*
 * Gathers the digits into one integer while tracking the power of ten, then scales once by a table
 * entry. Both outputs are written only on success, so a refused text leaves them untouched. No
 * length is passed, so the text must hold a character that ends the number, such as a terminating
 * null.
 */
#include "platform/data/QuickDecimal.h"

#include <array>
#include <cstdint>

namespace platform {

namespace {

constexpr int kMostDigits = 15;  // below 2^53: every such integer is a double
constexpr int kMostPower = 22;   // 10^22 is the largest power of ten a double holds exactly
constexpr std::array<double, kMostPower + 1> kPowers = {
    1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

constexpr bool isDigit(char c) noexcept {
  return c >= '0' && c <= '9';
}

}  // namespace

bool readQuickDecimal(const char* text, const char*& end, double& value) noexcept {
  const char* p = text;
  const bool negative = *p == '-';
  if (negative) {
    ++p;
  }
  if (!isDigit(*p) || (p[0] == '0' && (p[1] == 'x' || p[1] == 'X'))) {
    return false;
  }
  std::uint64_t digits = 0;
  int significant = 0;
  int power = 0;
  const auto take = [&](char c) {
    // The sixteenth significant digit is refused as soon as it is added, long before 64 bits could
    // overflow. Trailing zeros count as significant.
    digits = digits * 10 + static_cast<std::uint64_t>(c - '0');
    if (digits != 0) {
      ++significant;  // leading zeros are not significant
    }
    return significant <= kMostDigits;
  };
  for (; isDigit(*p); ++p) {
    if (!take(*p)) {
      return false;
    }
  }
  if (*p == '.') {
    ++p;
    if (!isDigit(*p)) {
      return false;  // "1." is strtod's to read
    }
    for (; isDigit(*p); ++p) {
      if (!take(*p)) {
        return false;
      }
      --power;
    }
  }
  if (*p == 'e' || *p == 'E') {
    const char* q = p + 1;
    const bool down = *q == '-';
    if (*q == '-' || *q == '+') {
      ++q;
    }
    if (!isDigit(*q)) {
      return false;  // an 'e' that starts no exponent is strtod's to judge
    }
    int exponent = 0;
    for (; isDigit(*q); ++q) {
      // Tested before each step, so exponent never passes 10009 and cannot overflow.
      if (exponent > 1000) {
        return false;
      }
      exponent = exponent * 10 + (*q - '0');
    }
    power += down ? -exponent : exponent;
    p = q;
  }
  double magnitude = 0.0;
  // Zero skips the power check, so "0e99" reads as 0, and "-0" keeps its sign.
  if (digits != 0) {
    if (power < -kMostPower || power > kMostPower) {
      return false;
    }
    magnitude = static_cast<double>(digits);
    // "-12.50e1" gives digits 1250 and power -1, so 1250 / 10 = 125. Dividing avoids 10^-1, which
    // no double holds exactly.
    magnitude = power < 0 ? magnitude / kPowers[static_cast<std::size_t>(-power)]
                          : magnitude * kPowers[static_cast<std::size_t>(power)];
  }
  value = negative ? -magnitude : magnitude;
  end = p;
  return true;
}

}  // namespace platform
