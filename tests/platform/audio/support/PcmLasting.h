#pragma once

#include <cstddef>

#include "platform/audio/Pcm.h"

namespace audio_test {

/// A sound of `seconds` at 1000 samples a second (lengths are all the null
/// device reads).
inline platform::Pcm lasting(double seconds) {
  platform::Pcm pcm;
  pcm.sampleRate = 1000;
  pcm.samples.assign(static_cast<std::size_t>(seconds * 1000.0), 100);
  return pcm;
}

}  // namespace audio_test
