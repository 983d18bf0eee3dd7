#pragma once

#include <cstdint>
#include <limits>

namespace game {

/// `value` held within 32 bits: the nearest end when it does not fit. Counts
/// read from the store may sit at either end, so sums and products of them
/// are worked out in 64 bits and brought back with this.
[[nodiscard]] constexpr std::int32_t saturate(std::int64_t value) noexcept {
  using Limits = std::numeric_limits<std::int32_t>;
  if (value > Limits::max()) {
    return Limits::max();
  }
  if (value < Limits::min()) {
    return Limits::min();
  }
  return static_cast<std::int32_t>(value);
}

/// a + b, held within 32 bits.
[[nodiscard]] constexpr std::int32_t saturatingAdd(std::int32_t a, std::int32_t b) noexcept {
  return saturate(static_cast<std::int64_t>(a) + b);
}

}  // namespace game
