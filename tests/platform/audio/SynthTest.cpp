/*
 * Checks the synthesiser by its samples, without an audio device. Tones are added to a Mix at low
 * sample rates, where times turn into round sample numbers, and the tests then measure peaks and
 * count zero crossings in chosen stretches. Others check the conversion to PCM, the length of a
 * mix and the pitch of note numbers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/Synth.h"

using namespace platform;
using namespace platform::synth;

namespace {

float peakOf(const std::vector<float>& samples, std::size_t from, std::size_t to) {
  float peak = 0.0f;
  for (std::size_t i = from; i < to && i < samples.size(); ++i) {
    peak = std::max(peak, std::abs(samples[i]));
  }
  return peak;
}

/// Zero crossings upward over a stretch: the frequency heard there.
int upCrossings(const std::vector<float>& s, std::size_t from, std::size_t to) {
  int n = 0;
  for (std::size_t i = from + 1; i < to; ++i) {
    // One upward crossing per cycle. `to` is not limited to the size here, unlike in peakOf, so
    // callers must keep it within the samples.
    n += (s[i - 1] < 0.0f && s[i] >= 0.0f) ? 1 : 0;
  }
  return n;
}

TEST(Synth, ATonePlaysAtItsPlaceForItsLengthAndGlidesToItsEndPitch) {
  Mix mix(8000, 1.0f);
  mix.add({.wave = Wave::Sine, .startHz = 100.0f, .endHz = 400.0f, .at = 0.25f, .seconds = 0.5f});
  const auto& s = mix.samples();
  EXPECT_EQ(peakOf(s, 0, 2000), 0.0f) << "silent before its place";
  EXPECT_EQ(peakOf(s, 6001, 8000), 0.0f) << "silent after its length";
  EXPECT_GT(peakOf(s, 2000, 6000), 0.9f);
  const int early = upCrossings(s, 2000, 2800);  // first 0.1 s
  const int late = upCrossings(s, 5200, 6000);   // last 0.1 s
  // These counts fit a glide by equal ratios: 100 x 4^(t / 0.5) Hz runs through about 11.5 cycles
  // in the first 0.1 s and about 34.9 in the last.
  EXPECT_NEAR(early, 11, 2);
  EXPECT_NEAR(late, 35, 2);
}

TEST(Synth, AWrappedMixCarriesATailOverTheLoopPoint) {
  // The tone covers samples 900 to 1200 of a 1000-sample loop, so its last 200 wrap round to the
  // start.
  Mix loop(1000, 1.0f, true);
  loop.add({.wave = Wave::Square,
            .startHz = 50.0f,
            .endHz = 50.0f,
            .at = 0.9f,
            .seconds = 0.3f,
            .decayCurve = 1.0f});
  EXPECT_GT(peakOf(loop.samples(), 0, 150), 0.2f) << "the last 0.2 s of the tone open the loop";
  Mix cut(1000, 1.0f, false);
  cut.add({.wave = Wave::Square, .startHz = 50.0f, .endHz = 50.0f, .at = 0.9f, .seconds = 0.3f});
  EXPECT_EQ(peakOf(cut.samples(), 0, 150), 0.0f);
}

TEST(Synth, PcmIsScaledToItsPeakAndTheSameEveryTime) {
  auto make = [] {
    Mix mix(8000, 0.2f);
    mix.add({.wave = Wave::Noise, .seconds = 0.2f, .volume = 3.0f});
    mix.lowPass(2000.0f);
    return mix.toPcm(0.5f);
  };
  const Pcm a = make();
  ASSERT_EQ(a.samples.size(), 1600u);
  EXPECT_DOUBLE_EQ(a.seconds(), 0.2);
  // Compared by magnitude, since the loudest sample may be a negative one.
  const auto loudest = std::max_element(a.samples.begin(), a.samples.end(),
                                        [](auto x, auto y) { return std::abs(x) < std::abs(y); });
  EXPECT_NEAR(std::abs(*loudest), 16384, 2) << "the loudest sample at half of full scale";
  EXPECT_EQ(make().samples, a.samples) << "noise repeats: the game sounds the same each start";
  EXPECT_TRUE(Mix(8000, 0.1f).toPcm().samples == std::vector<std::int16_t>(800, 0))
      << "silence stays silence";
}

TEST(Synth, AMixsLengthIsKnownWithoutMakingIt) {
  // Lengths a float does not hold exactly, as the game's sounds have them.
  for (const float seconds : {0.09f, 0.32f, 1.2f, 16.0f, 0.0f, -1.0f}) {
    // At 22050 Hz, 0.09 s comes to about 1984.5 samples, so both sides must round the same way.
    // Zero and negative lengths have to agree as well.
    EXPECT_DOUBLE_EQ(Mix::lengthOf(22050, seconds), Mix(22050, seconds).toPcm().seconds())
        << seconds << " s";
  }
}

TEST(Synth, NoteNumbersAreEqualTemperedFromA440) {
  EXPECT_FLOAT_EQ(noteHz(69), 440.0f);
  // Nine semitones below A: 440 x 2^(-9/12) = 261.63. Note 81 is twelve above it, which doubles
  // the frequency.
  EXPECT_NEAR(noteHz(60), 261.63f, 0.01f);
  EXPECT_NEAR(noteHz(81), 880.0f, 0.01f);
}

}  // namespace
