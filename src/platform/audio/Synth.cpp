#include "platform/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform::synth {

namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

float waveAt(Wave wave, float phase, float duty, std::uint32_t& noise) noexcept {
  switch (wave) {
    case Wave::Sine:
      return std::sin(kTwoPi * phase);
    case Wave::Square:
      return phase < duty ? 1.0f : -1.0f;
    case Wave::Triangle:
      return phase < 0.5f ? 4.0f * phase - 1.0f : 3.0f - 4.0f * phase;
    case Wave::Saw:
      return 2.0f * phase - 1.0f;
    case Wave::Noise:
      // xorshift32: cheap, and the same on every machine.
      noise ^= noise << 13;
      noise ^= noise >> 17;
      noise ^= noise << 5;
      return static_cast<float>(noise) / 2147483648.0f - 1.0f;
  }
  return 0.0f;
}

}  // namespace

Mix::Mix(int sampleRate, float seconds, bool wrap)
    : rate_(sampleRate),
      wrap_(wrap),
      samples_(static_cast<std::size_t>(std::max(0.0f, seconds) * static_cast<float>(sampleRate))) {
}

void Mix::add(const Tone& tone) {
  const auto count = static_cast<std::int64_t>(tone.seconds * static_cast<float>(rate_));
  const auto first = static_cast<std::int64_t>(tone.at * static_cast<float>(rate_));
  const auto size = static_cast<std::int64_t>(samples_.size());
  if (count <= 0 || size == 0) {
    return;
  }
  // The frequency glides by the same factor every sample.
  const float glide = std::pow(tone.endHz / tone.startHz, 1.0f / static_cast<float>(count));
  float baseHz = tone.startHz;
  const float attack = std::max(tone.attack, 1.0f / static_cast<float>(rate_));
  float phase = 0.0f;
  for (std::int64_t i = 0; i < count; ++i) {
    std::int64_t at = first + i;
    if (wrap_) {
      at %= size;
    } else if (at >= size) {
      break;
    }
    const float t = static_cast<float>(i) / static_cast<float>(rate_);
    float hz = baseHz;
    baseHz *= glide;
    if (tone.vibratoHz > 0.0f) {
      hz *= 1.0f + tone.vibratoDepth * std::sin(kTwoPi * tone.vibratoHz * t);
    }
    float envelope = 1.0f;
    if (t < attack) {
      envelope = t / attack;
    } else {
      const float fall = (t - attack) / std::max(tone.seconds - attack, 1.0e-6f);
      envelope = std::pow(std::max(0.0f, 1.0f - fall), tone.decayCurve);
    }
    samples_[static_cast<std::size_t>(at)] +=
        tone.volume * envelope * waveAt(tone.wave, phase, tone.duty, noise_);
    phase += hz / static_cast<float>(rate_);
    phase -= std::floor(phase);
  }
}

void Mix::lowPass(float cutoffHz) {
  const float dt = 1.0f / static_cast<float>(rate_);
  const float rc = 1.0f / (kTwoPi * cutoffHz);
  const float alpha = dt / (rc + dt);
  // A loop starts from its own end, so the filter has no seam either.
  float last = wrap_ && !samples_.empty() ? samples_.back() : 0.0f;
  for (float& s : samples_) {
    last += alpha * (s - last);
    s = last;
  }
}

Pcm Mix::toPcm(float peak) const {
  float loudest = 0.0f;
  for (const float s : samples_) {
    loudest = std::max(loudest, std::abs(s));
  }
  const float scale = loudest > 0.0f ? std::clamp(peak, 0.0f, 1.0f) / loudest : 0.0f;
  Pcm pcm;
  pcm.sampleRate = rate_;
  pcm.samples.reserve(samples_.size());
  for (const float s : samples_) {
    pcm.samples.push_back(static_cast<std::int16_t>(std::lround(s * scale * 32767.0f)));
  }
  return pcm;
}

float noteHz(int midiNote) noexcept {
  return 440.0f * std::pow(2.0f, static_cast<float>(midiNote - 69) / 12.0f);
}

}  // namespace platform::synth
