#pragma once

#include <cstdint>

namespace platform {

// Conversions of raw 32-bit draws to fractions, written out so that every
// standard library gives the same numbers for the same draws (the library's
// distributions are free to differ between implementations).

/// A float in [0, 1] with both ends possible, from the top 24 bits of a draw.
[[nodiscard]] constexpr float unitFloatClosed(std::uint32_t bits) noexcept {
  return static_cast<float>(bits >> 8) / 16777215.0f;
}

/// A double in [0, 1), from two draws: 27 bits of the first and 26 of the second,
/// the 53 bits a double holds.
[[nodiscard]] constexpr double unitDoubleHalfOpen(std::uint32_t first,
                                                  std::uint32_t second) noexcept {
  const auto high = static_cast<std::uint64_t>(first >> 5);
  const auto low = static_cast<std::uint64_t>(second >> 6);
  return static_cast<double>(high * 67108864u + low) / 9007199254740992.0;
}

}  // namespace platform
