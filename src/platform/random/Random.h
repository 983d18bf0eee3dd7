#pragma once

#include <cstdint>

namespace platform {

/// The platform's unseeded random source, shared by the whole process, for
/// effects and other draws that need not repeat. It starts from a seed of the
/// machine's entropy; `--seed` on the command line and tests fix it with seed(),
/// after which every draw repeats from run to run and across standard libraries.
class Random {
 public:
  Random() = delete;

  /// Starts the sequence again from `seed`.
  static void seed(std::uint32_t seed) noexcept;

  /// A float from `minimum` to `maximum`, both ends possible. Reversed bounds
  /// give a value between them too.
  [[nodiscard]] static float range(float minimum, float maximum) noexcept;
  /// An integer from `minimum` up to but not including `maximum`, every value
  /// equally likely; `minimum` when the range is empty.
  [[nodiscard]] static int range(int minimum, int maximum) noexcept;
  /// A float in [0, 1], both ends possible.
  [[nodiscard]] static float value() noexcept;
};

}  // namespace platform
