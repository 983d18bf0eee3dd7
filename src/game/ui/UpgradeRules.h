#pragma once

#include <cstdint>
#include <limits>

namespace game {

/// The numbers of the upgrade shop: the price of each level, what the bought
/// levels add to the squad, and how levels read from the store are taken.
///
/// Levels come from the store, which may hold anything 32 bits do, and no
/// rule may overflow on any of them:
/// - a money upgrade level below 1 counts as 1 (none bought), a starting
///   letter below 0 as 0, since the game never writes either;
/// - the highest level, 2147483647, cannot be raised: its price is out of
///   reach, so no purchase wraps a level round to a low (cheap) one;
/// - a price that 32 bits cannot hold is out of reach too, never a price
///   that wrapped to a small or negative number.
namespace upgrades {

/// The highest level of any upgrade.
inline constexpr std::int32_t kTopLevel = std::numeric_limits<std::int32_t>::max();
/// The price of what no balance can buy. Prices worked out in single
/// precision never come out at exactly this value (floats that large are
/// multiples of 128), so it is free to mark what cannot be bought.
inline constexpr std::int32_t kOutOfReach = std::numeric_limits<std::int32_t>::max();

/// A stored money upgrade level as the shop works with it: 1 or more.
[[nodiscard]] constexpr std::int32_t boughtLevel(std::int32_t stored) noexcept {
  return stored < 1 ? 1 : stored;
}
/// A stored starting letter index as the shop works with it: 0 or more.
[[nodiscard]] constexpr std::int32_t letterLevel(std::int32_t stored) noexcept {
  return stored < 0 ? 0 : stored;
}

/// floor(basePrice x growth^(level - 1)) coins, in single precision; out of
/// reach at the top level and when the price does not fit 32 bits. A price
/// below 0 (a negative base) is 0.
[[nodiscard]] std::int32_t moneyPrice(float basePrice, float growth, std::int32_t level) noexcept;

/// 5 ceil(sqrt(L)) + 3 gems for starting letter L (3 at 0, 8 at 1, 13 from 2
/// to 4, 18 from 5 to 9); out of reach at the top level.
[[nodiscard]] std::int32_t letterPrice(std::int32_t level) noexcept;

/// Whether `balance` buys the next level at `price`.
[[nodiscard]] constexpr bool affordable(std::int32_t balance, std::int32_t price) noexcept {
  return price != kOutOfReach && balance >= price;
}

/// step x (level - 1): what the bought damage levels add, 0 at level 1 or
/// below, held within 32 bits.
[[nodiscard]] std::int32_t damageBonus(std::int32_t step, std::int32_t level) noexcept;

/// step x (level - 1) seconds: what the bought fire-rate levels take off the
/// squad's interval, 0 at level 1 or below.
[[nodiscard]] float fireRateCut(float step, std::int32_t level) noexcept;

}  // namespace upgrades
}  // namespace game
