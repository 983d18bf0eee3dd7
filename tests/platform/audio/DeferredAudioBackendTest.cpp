#include <gtest/gtest.h>

#include <memory>

#include "platform/audio/Audio.h"
#include "platform/audio/DeferredAudioBackend.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/audio/support/PcmLasting.h"

using namespace platform;

namespace {

constexpr int kDeviceVoices = 4;
constexpr double kGameFrame = 1.0 / 60.0;

/// A game's audio on a deferred device whose opener counts its calls and
/// hands out a null device (or fails, when told to).
struct DeferredDevice : testing::Test {
  int opens = 0;
  bool fail = false;
  NullAudioBackend* device = nullptr;
  DeferredAudioBackend* deferred = nullptr;
  std::unique_ptr<Audio> audio;

  void SetUp() override {
    auto backend = std::make_unique<DeferredAudioBackend>(kDeviceVoices, [this] {
      ++opens;
      std::unique_ptr<AudioBackend> made;
      if (!fail) {
        auto null = std::make_unique<NullAudioBackend>(kDeviceVoices);
        device = null.get();
        made = std::move(null);
      }
      return made;
    });
    deferred = backend.get();
    audio = std::make_unique<Audio>(std::move(backend));
    audio->makeSamplesAfterStart();
  }
};

TEST_F(DeferredDevice, OpensWhenTheFirstSoundIsMadeAndTakesThePauseAndMusicAskedBefore) {
  const SoundId music = audio->add("music", 0.5, [] { return audio_test::lasting(0.5); });
  const SoundId hit = audio->add("hit", 0.1, [] { return audio_test::lasting(0.1); });
  // What a game does at its start: settings, the music, a pause.
  audio->setEffectsOn(true);
  audio->playMusic(music, 0.4f);
  audio->setPaused(true);
  for (int frame = 1; frame <= 2; ++frame) {  // the first two frames make no sound
    audio->update(kGameFrame);
    EXPECT_EQ(opens, 0) << frame;
    EXPECT_FALSE(deferred->opened()) << frame;
    EXPECT_FALSE(deferred->playing(0)) << frame;
  }

  audio->update(kGameFrame);  // the third makes the first sound, on the device
  ASSERT_EQ(opens, 1);
  ASSERT_NE(device, nullptr);
  EXPECT_TRUE(device->paused()) << "the pause asked for before the device was open holds";
  EXPECT_NEAR(device->lengthOf(music.index), 0.5, 1e-9);

  audio->setPaused(false);
  EXPECT_FALSE(device->paused());
  EXPECT_EQ(device->soundOn(0), music.index) << "the music asked for at the start plays";
  audio->play(hit);  // made there and then, on the same device
  EXPECT_EQ(device->starts(hit.index), 1);
  EXPECT_EQ(opens, 1);
}

TEST_F(DeferredDevice, ADeviceThatDoesNotOpenIsTriedOnceAndTheGameGoesOnOnTheNullDevice) {
  fail = true;
  const SoundId hit = audio->add("hit", 0.1, [] { return audio_test::lasting(0.1); });
  audio->play(hit);
  ASSERT_EQ(opens, 1);
  EXPECT_TRUE(deferred->opened());
  const auto anyPlaying = [&] {
    for (int voice = 1; voice < kDeviceVoices; ++voice) {
      if (deferred->playing(voice)) {
        return true;
      }
    }
    return false;
  };
  EXPECT_TRUE(anyPlaying()) << "time is kept as on a null device";
  for (int frame = 0; frame < 12; ++frame) {
    audio->update(kGameFrame);
  }
  EXPECT_FALSE(anyPlaying());
  audio->play(hit);
  EXPECT_EQ(opens, 1);
}

}  // namespace
