#include "game/flow/BonusRules.h"

#include <algorithm>

#include "game/common/Saturate.h"

namespace game::bonus {

namespace {

constexpr std::int32_t kBaseRows = 5;
constexpr std::int32_t kMostExtraRows = 15;
constexpr std::int64_t kRowValueStep = 50;
constexpr std::int64_t kCardValueStep = 100;

/// The smallest whole number whose square is at least n (n >= 0).
std::int64_t ceilSqrt(std::int64_t n) noexcept {
  std::int64_t root = 0;
  while (root * root < n) {
    ++root;
  }
  return root;
}

}  // namespace

std::int32_t rowCount(std::int32_t level) noexcept {
  return kBaseRows + std::clamp(2 * (level / 10), 0, kMostExtraRows);
}

std::int32_t rowValue(std::int32_t row) noexcept {
  const std::int64_t k = std::max(row, 0);
  return saturate(k * ceilSqrt(k) * kRowValueStep);
}

std::int32_t cardValue(std::int32_t index) noexcept {
  // Above index 2^20 the product is far past 32 bits: no need to count further.
  const std::int64_t n = std::clamp<std::int64_t>(static_cast<std::int64_t>(index) + 1, 1, 1 << 20);
  return saturate(ceilSqrt(n) * kCardValueStep * n);
}

}  // namespace game::bonus
