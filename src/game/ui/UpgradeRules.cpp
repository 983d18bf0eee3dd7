#include "game/ui/UpgradeRules.h"

#include <cmath>

#include "game/common/Saturate.h"

namespace game::upgrades {

namespace {

constexpr float kTwoToThe31 = 2147483648.0f;
constexpr std::int32_t kGemsPerRootStep = 5;
constexpr std::int32_t kGemsAtFirstLetter = 3;

/// Bought levels above the first: 0 or more, without overflow at either end.
std::int64_t levelsAboveFirst(std::int32_t level) noexcept {
  return level > 1 ? static_cast<std::int64_t>(level) - 1 : 0;
}

}  // namespace

std::int32_t moneyPrice(float basePrice, float growth, std::int32_t level) noexcept {
  if (level >= kTopLevel) {
    return kOutOfReach;
  }
  const auto steps = static_cast<float>(levelsAboveFirst(boughtLevel(level)));
  const float price = std::floor(basePrice * std::pow(growth, steps));
  if (!(price < kTwoToThe31)) {  // also NaN: a price we cannot tell is no price
    return kOutOfReach;
  }
  return price > 0.0f ? static_cast<std::int32_t>(price) : 0;
}

std::int32_t letterPrice(std::int32_t level) noexcept {
  if (level >= kTopLevel) {
    return kOutOfReach;
  }
  // At most 5 x 46341 + 3: far inside 32 bits.
  const float root = std::ceil(std::sqrt(static_cast<float>(letterLevel(level))));
  return kGemsPerRootStep * static_cast<std::int32_t>(root) + kGemsAtFirstLetter;
}

std::int32_t damageBonus(std::int32_t step, std::int32_t level) noexcept {
  return saturate(static_cast<std::int64_t>(step) * levelsAboveFirst(level));
}

float fireRateCut(float step, std::int32_t level) noexcept {
  return step * static_cast<float>(levelsAboveFirst(level));
}

}  // namespace game::upgrades
