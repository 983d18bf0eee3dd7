/*
 * Turns a letter index into its displayed power of two and into bullet damage, widening to 64 bits
 * before adding 1 so the largest index cannot overflow.
 */
#include "game/common/LetterIndex.h"

#include <cmath>
#include <limits>

#include "game/common/Saturate.h"

namespace game {

namespace {

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

}  // namespace

std::int32_t letterValue(std::int32_t letterIndex) noexcept {
  if (letterIndex < 0) {
    return 0;
  }
  const float power = std::exp2(static_cast<float>(static_cast<std::int64_t>(letterIndex) + 1));
  // Tested before the 2^31 bound, which infinity also passes and which would give kMax instead.
  if (std::isinf(power)) {
    return kMin;
  }
  // 2^31 and above do not fit; the float-to-integer step must not be left to chance.
  if (power >= 2147483648.0f) {
    return kMax;
  }
  return static_cast<std::int32_t>(power);
}

std::int32_t letterDamage(std::int32_t letterIndex, std::int32_t damageBonus,
                          std::int32_t minDamage) noexcept {
  const std::int64_t n = static_cast<std::int64_t>(letterIndex) + 1;
  std::int64_t base = 0;
  if (n > 0) {
    const auto root = static_cast<std::int64_t>(std::ceil(std::sqrt(static_cast<float>(n))));
    // Index 4 gives n = 5, root 3 and base 60; a negative index leaves base at 0.
    base = 4 * n * root;
  }
  const std::int32_t damage = saturate(static_cast<std::int64_t>(damageBonus) + base);
  return damage < minDamage ? minDamage : damage;
}

}  // namespace game
