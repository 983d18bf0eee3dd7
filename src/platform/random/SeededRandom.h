#pragma once

#include <cstdint>
#include <random>

namespace platform {

/// A seeded generator of doubles in [0, 1): the same seed gives the same
/// sequence on every machine and standard library. A level seeds one with its
/// number so that its moving obstacles start the same way every time.
class SeededRandom {
 public:
  explicit SeededRandom(std::uint32_t seed) noexcept : engine_(seed) {}

  /// The next double in [0, 1); 0 is possible, 1 is not.
  [[nodiscard]] double nextDouble() noexcept;

 private:
  std::mt19937 engine_;  // its output sequence is fixed by the standard
};

}  // namespace platform
