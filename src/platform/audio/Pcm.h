#pragma once

#include <cstdint>
#include <vector>

namespace platform {

/// One sound held in memory: mono, 16-bit signed samples.
struct Pcm {
  int sampleRate = 44100;
  std::vector<std::int16_t> samples;

  /// How long it plays at its own pitch, in seconds.
  [[nodiscard]] double seconds() const noexcept {
    return sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0.0;
  }
};

}  // namespace platform
