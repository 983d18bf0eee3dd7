#include "platform/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform::synth {

namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

template <Wave W>
float waveAt(float phase, float duty, std::uint32_t& noise) noexcept {
  if constexpr (W == Wave::Sine) {
    return std::sin(kTwoPi * phase);
  } else if constexpr (W == Wave::Square) {
    return phase < duty ? 1.0f : -1.0f;
  } else if constexpr (W == Wave::Triangle) {
    return phase < 0.5f ? 4.0f * phase - 1.0f : 3.0f - 4.0f * phase;
  } else if constexpr (W == Wave::Saw) {
    return 2.0f * phase - 1.0f;
  } else {
    // xorshift32: cheap, and the same on every machine.
    noise ^= noise << 13;
    noise ^= noise >> 17;
    noise ^= noise << 5;
    return static_cast<float>(noise) / 2147483648.0f - 1.0f;
  }
}

}  // namespace

namespace {

std::size_t sampleCount(int sampleRate, float seconds) noexcept {
  return static_cast<std::size_t>(std::max(0.0f, seconds) * static_cast<float>(sampleRate));
}

}  // namespace

Mix::Mix(int sampleRate, float seconds, bool wrap)
    : rate_(sampleRate), wrap_(wrap), samples_(sampleCount(sampleRate, seconds)) {}

double Mix::lengthOf(int sampleRate, float seconds) noexcept {
  // As Pcm::seconds counts it.
  return sampleRate > 0 ? static_cast<double>(sampleCount(sampleRate, seconds)) / sampleRate : 0.0;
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
  const float perSample = 1.0f / static_cast<float>(rate_);
  const auto envelopeAt = [&](float t) {
    if (t < attack) {
      return t / attack;
    }
    const float fall = (t - attack) / std::max(tone.seconds - attack, 1.0e-6f);
    return std::pow(std::max(0.0f, 1.0f - fall), tone.decayCurve);
  };
  const auto vibratoAt = [&](float t) {
    return tone.vibratoHz > 0.0f ? 1.0f + tone.vibratoDepth * std::sin(kTwoPi * tone.vibratoHz * t)
                                 : 1.0f;
  };
  // The envelope and the vibrato change slowly: worked out exactly every few
  // milliseconds and drawn straight between, which makes the sounds at start
  // several times cheaper than a power and a sine for every sample.
  constexpr std::int64_t kStep = 32;
  std::int64_t at = first;
  if (at >= size) {
    if (!wrap_) {
      return;
    }
    at %= size;
  }
  float* const out = samples_.data();
  float phase = 0.0f;
  // One loop for each wave, so that the inner loop does not ask which.
  const auto play = [&]<Wave W>() {
    for (std::int64_t from = 0; from < count; from += kStep) {
      const std::int64_t to = std::min(from + kStep, count);
      const float span = static_cast<float>(to - from);
      const float t = static_cast<float>(from) * perSample;
      const float tNext = static_cast<float>(to) * perSample;
      float envelope = envelopeAt(t);
      const float envelopeSlope = (envelopeAt(tNext) - envelope) / span;
      float vibrato = vibratoAt(t);
      const float vibratoSlope = (vibratoAt(tNext) - vibrato) / span;
      for (std::int64_t i = from; i < to; ++i) {
        out[at] += tone.volume * envelope * waveAt<W>(phase, tone.duty, noise_);
        envelope += envelopeSlope;
        phase += baseHz * vibrato * perSample;
        if (phase >= 1.0f) {
          phase -= std::floor(phase);
        }
        baseHz *= glide;
        vibrato += vibratoSlope;
        if (++at == size) {
          if (!wrap_) {
            return;
          }
          at = 0;
        }
      }
    }
  };
  switch (tone.wave) {
    case Wave::Sine:
      play.operator()<Wave::Sine>();
      break;
    case Wave::Square:
      play.operator()<Wave::Square>();
      break;
    case Wave::Triangle:
      play.operator()<Wave::Triangle>();
      break;
    case Wave::Saw:
      play.operator()<Wave::Saw>();
      break;
    case Wave::Noise:
      play.operator()<Wave::Noise>();
      break;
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
    // Rounded half away from zero, as lround does, without its call per sample.
    const float v = s * scale * 32767.0f;
    pcm.samples.push_back(static_cast<std::int16_t>(v >= 0.0f ? v + 0.5f : v - 0.5f));
  }
  return pcm;
}

float noteHz(int midiNote) noexcept {
  return 440.0f * std::pow(2.0f, static_cast<float>(midiNote - 69) / 12.0f);
}

}  // namespace platform::synth
