#pragma once

#include <cstdint>
#include <vector>

#include "platform/audio/Pcm.h"

namespace platform::synth {

enum class Wave : std::uint8_t { Sine, Square, Triangle, Saw, Noise };

/// One note or sweep: a wave whose frequency glides from `startHz` to `endHz`
/// (exponentially, as the ear hears pitch) under an attack-decay envelope.
struct Tone {
  Wave wave = Wave::Sine;
  float startHz = 440.0f;
  float endHz = 440.0f;
  /// Offset into the mix and length, in seconds.
  float at = 0.0f;
  float seconds = 0.1f;
  /// Rise to full volume, in seconds; the rest decays.
  float attack = 0.005f;
  /// How the decay falls: 1 is straight, higher falls faster at first.
  float decayCurve = 2.0f;
  float volume = 1.0f;
  /// Square waves: the part of each period spent high, 0 to 1.
  float duty = 0.5f;
  /// Vibrato: rate in Hz and depth as a fraction of the frequency.
  float vibratoHz = 0.0f;
  float vibratoDepth = 0.0f;
};

/// A buffer of float samples that tones are added into, turned into PCM at
/// the end. With `wrap`, what runs past the end continues at the start, so a
/// loop has no seam.
class Mix {
 public:
  Mix(int sampleRate, float seconds, bool wrap = false);

  /// How long a mix of `seconds` is once it is PCM (whole samples), without making it.
  [[nodiscard]] static double lengthOf(int sampleRate, float seconds) noexcept;

  void add(const Tone& tone);
  /// A one-pole low-pass over the whole mix (softens noise and square waves).
  void lowPass(float cutoffHz);
  /// Scales the mix so its loudest sample is `peak` (0 to 1), then to 16 bits.
  [[nodiscard]] Pcm toPcm(float peak = 0.9f) const;

  [[nodiscard]] int sampleRate() const noexcept { return rate_; }
  [[nodiscard]] const std::vector<float>& samples() const noexcept { return samples_; }

 private:
  int rate_;
  bool wrap_;
  std::vector<float> samples_;
  std::uint32_t noise_ = 0x9e3779b9u;  // fixed seed: every build sounds the same
};

/// The frequency of a MIDI note number (69 is A 440 Hz).
[[nodiscard]] float noteHz(int midiNote) noexcept;

}  // namespace platform::synth
