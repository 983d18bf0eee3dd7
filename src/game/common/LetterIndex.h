#pragma once

#include <cstdint>

namespace game {

/// A letter index i stands for the letter value 2^(i + 1): index 0 is 2,
/// index 10 is 2048.
///
/// The value is worked out in single precision and then taken as a 32-bit
/// integer, as the game has always shown it: exact up to index 29, held at
/// 2147483647 from index 30, and -2147483648 once the power no longer fits a
/// float (index 127 on). Indexes below 0 give 0.
[[nodiscard]] std::int32_t letterValue(std::int32_t letterIndex) noexcept;

/// Hit value of a shooter's bullets: bonus + 4 n ceil(sqrt(n)) with
/// n = letterIndex + 1, raised to minDamage when below it. Held within 32 bits.
[[nodiscard]] std::int32_t letterDamage(std::int32_t letterIndex, std::int32_t damageBonus,
                                        std::int32_t minDamage) noexcept;

}  // namespace game
