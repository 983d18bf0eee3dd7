#include "game/gates/GateRules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace game::gates {

std::string signedValueText(std::int32_t value) {
  return value > 0 ? "+" + std::to_string(value) : std::to_string(value);
}

std::string_view shootingTypeTitle(std::int32_t shootingTypeValue) noexcept {
  switch (shootingTypeValue) {
    case 1:
      return "Single Shot";
    case 2:
      return "Dual Shot";
    default:
      return "Tripple Shot";
  }
}

bool shootingTypeLooksGreen(std::int32_t shootingTypeValue) noexcept {
  return shootingTypeValue != 1;
}

namespace {

std::string capitals(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') {
      c = static_cast<char>(c - 'a' + 'A');
    }
  }
  return upper;
}

}  // namespace

std::string messageText(std::string_view valueText, std::string_view title) {
  std::string text(valueText);
  text += ' ';
  text += capitals(title);
  return text;
}

std::string messageText(std::string_view title) {
  return capitals(title);
}

std::string valueGateText(bool multiply, std::int32_t value) {
  const float factor = std::exp2(static_cast<float>(value));
  // Seven significant digits, as a float is written in its general form: whole
  // powers up to 2^20 in full, fractions such as 0.5, exponents beyond.
  char number[32];
  std::snprintf(number, sizeof number, "%.7g", static_cast<double>(factor));
  return std::string(multiply ? "\u00d7" : "\u00f7") + number;
}

std::int32_t valueGateStep(bool multiply, std::int32_t value) noexcept {
  const std::int64_t step = multiply ? std::int64_t{value} : -std::int64_t{value};
  // -(-2147483648) does not fit: the furthest divide is held at the largest step.
  return static_cast<std::int32_t>(
      std::min<std::int64_t>(step, std::numeric_limits<std::int32_t>::max()));
}

}  // namespace game::gates
