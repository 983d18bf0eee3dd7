/*
 * Tests a backend that gets its device from a future: the game uses its Audio from the first
 * frame, and what it asked for must hold on the device once that arrives. The tests keep the
 * promise themselves, break it, or let std::async fulfil it, and run update() so that the device
 * can take over at a frame. Raw pointers to the backend and the null device let them look inside
 * after ownership has moved into the Audio.
 */
#include <gtest/gtest.h>

#include <functional>
#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/audio/BackgroundOpenedAudioBackend.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/audio/support/PcmLasting.h"
#include "platform/core/Report.h"

using namespace platform;

// Named: the audio tests are built as one unit, where another file has the same helpers.
namespace background_opened_test {

// Voice 0 carries the music, which leaves voices 1 to 3 for effects; the loops over effects start
// at 1 for that reason.
constexpr int kDeviceVoices = 4;
constexpr double kGameFrame = 1.0 / 60.0;

/// A game's audio on a device that the test opens when it says so.
struct LateDevice {
  // Declared before `audio` and so destroyed after it: the backend is torn down while its promise
  // still exists, even if open() was not called.
  std::promise<BackgroundOpenedAudioBackend::Opened> opening;
  NullAudioBackend* device = nullptr;
  BackgroundOpenedAudioBackend* backend = nullptr;
  std::unique_ptr<Audio> audio;

  LateDevice() {
    auto late = std::make_unique<BackgroundOpenedAudioBackend>(kDeviceVoices, opening.get_future());
    backend = late.get();
    audio = std::make_unique<Audio>(std::move(late));
  }

  /// The device is ready; it takes over at the next frame.
  void open() {
    auto null = std::make_unique<NullAudioBackend>(kDeviceVoices);
    device = null.get();
    // A promise can be kept once, so a second open() on the same LateDevice would throw
    // std::future_error.
    opening.set_value({std::move(null), ""});
  }
};

/// What the game asks of its audio from its start on, a frame apart.
std::vector<std::function<void(Audio&)>> startOfAGame() {
  // The tests count on these positions: the music is asked for in step 2 while music is off, music
  // is switched on in step 3, and the hit plays in step 4. A step added before those shifts the
  // `openBefore < 4` and `step == 3` checks.
  return {
      [](Audio& a) {
        a.add("music", audio_test::lasting(2.0));
        a.add("hit", audio_test::lasting(0.02));
      },
      [](Audio& a) {  // the player's settings
        a.setEffectsOn(true);
        a.setMusicOn(false);
      },
      [](Audio& a) { a.playMusic(a.find("music"), 0.45f); },
      [](Audio& a) { a.setMusicOn(true); },
      [](Audio& a) { a.play(a.find("hit")); },
      [](Audio& a) { a.setPaused(true); },  // the game leaves the screen
      [](Audio& a) { a.add("coin", audio_test::lasting(0.2)); },
      [](Audio& a) { a.setPaused(false); },
      [](Audio& a) { a.playMusic(a.find("music"), 0.3f); },
  };
}

TEST(BackgroundOpenedAudioBackend, TheDeviceEndsInTheSameStateWhenEverItOpens) {
  const auto steps = startOfAGame();
  for (const bool pausedAtTheEnd : {false, true}) {
    // The steps are numbered 0 to 8, so `openBefore` takes ten values; 9 means that the device is
    // not ready until the whole start has been played through.
    for (std::size_t openBefore = 0; openBefore <= steps.size(); ++openBefore) {
      SCOPED_TRACE("ready before step " + std::to_string(openBefore) +
                   (pausedAtTheEnd ? ", paused at the end" : ""));
      LateDevice late;
      Audio& audio = *late.audio;
      for (std::size_t step = 0; step < steps.size(); ++step) {
        if (step == openBefore) {
          late.open();
        }
        // The step comes before update(), and the takeover happens in update(), so a device made
        // ready just before a step still misses that step's direct calls.
        steps[step](audio);
        audio.update(kGameFrame);
      }
      // This pause follows the loop's last update(). A device already in place must take it at
      // once, without another frame; with `openBefore` at 9 the backend has to remember it and
      // hand it over later.
      if (pausedAtTheEnd) {
        audio.setPaused(true);
      }
      if (openBefore == steps.size()) {
        EXPECT_FALSE(late.backend->opened());
        EXPECT_TRUE(late.backend->playing(0)) << "time is kept before the device opens";
        late.open();
        audio.update(kGameFrame);
      }
      ASSERT_TRUE(late.backend->opened()) << "the frame after the device is ready, it plays";
      ASSERT_NE(late.device, nullptr);
      const NullAudioBackend& device = *late.device;
      EXPECT_NEAR(device.lengthOf(audio.find("music").index), 2.0, 1e-9);
      EXPECT_NEAR(device.lengthOf(audio.find("hit").index), 0.02, 1e-9);
      EXPECT_NEAR(device.lengthOf(audio.find("coin").index), 0.2, 1e-9);
      EXPECT_EQ(device.paused(), pausedAtTheEnd);
      EXPECT_EQ(device.soundOn(0), audio.find("music").index) << "the music plays on";
      EXPECT_FLOAT_EQ(device.gainOf(0), 0.3f) << "at the volume last asked for";
      // The hit is over by now, and none was started late.
      for (int voice = 1; voice < kDeviceVoices; ++voice) {
        EXPECT_EQ(device.soundOn(voice), -1) << "voice " << voice;
      }
      // An effect asked for before the device took over is not heard late.
      const int hitsHeard = openBefore < 4 ? 1 : 0;
      // With 3, the device takes over in the update after step 3 and hears the hit of step 4. With
      // 4, the hit is asked for just before the takeover and is dropped.
      EXPECT_EQ(device.starts(audio.find("hit").index), hitsHeard);
      audio.setPaused(false);
      audio.play(audio.find("coin"));
      EXPECT_EQ(device.starts(audio.find("coin").index), 1) << "and one asked for after is";
    }
  }
}

struct Messages final : ReportSink {
  std::vector<std::string> said;
  // Copies the text, because a string_view does not keep its characters alive after the call.
  void message(std::string_view text) override { said.emplace_back(text); }
};

TEST(BackgroundOpenedAudioBackend, WithoutADeviceTheGamePlaysOnSilently) {
  struct Case {
    const char* name;
    bool promiseKept;  // false: nobody opens one (the game ends before its window opens)
    std::vector<std::string> said;
  };
  const std::vector<Case> cases = {
      {"the device fails", true, {"no sound card"}},
      {"nobody opens one", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Messages messages;
    const ScopedReportSink reports(messages);
    // Held by pointer so that the test can destroy the promise midway. The reset() leaves a
    // broken_promise error in the future, which the backend has to treat as having no device,
    // without reporting anything.
    auto opening = std::make_unique<std::promise<BackgroundOpenedAudioBackend::Opened>>();
    auto late =
        std::make_unique<BackgroundOpenedAudioBackend>(kDeviceVoices, opening->get_future());
    BackgroundOpenedAudioBackend& backend = *late;
    Audio audio(std::move(late));
    const auto steps = startOfAGame();
    for (std::size_t step = 0; step < steps.size(); ++step) {
      if (step == 3) {
        if (c.promiseKept) {
          opening->set_value({nullptr, "no sound card"});
        } else {
          opening.reset();
        }
      }
      steps[step](audio);
      audio.update(kGameFrame);
    }
    EXPECT_TRUE(backend.opened());
    EXPECT_EQ(messages.said, c.said) << "said once, from the game's thread";
    EXPECT_TRUE(backend.playing(0)) << "the music keeps its voice";
    audio.play(audio.find("hit"));
    const auto anyEffectPlaying = [&] {
      for (int voice = 1; voice < kDeviceVoices; ++voice) {
        if (backend.playing(voice)) {
          return true;
        }
      }
      return false;
    };
    EXPECT_TRUE(anyEffectPlaying());
    // Twelve frames of 1/60 s make 0.2 s, well past the 0.02 s of the hit.
    for (int frame = 0; frame < 12; ++frame) {
      audio.update(kGameFrame);
    }
    EXPECT_FALSE(anyEffectPlaying()) << "a fifth of a second later the hit is over";
  }
}

TEST(BackgroundOpenedAudioBackend, ADeviceOpenedOnAnotherThreadTakesOverAtAFrame) {
  // The opener writes this from its own thread through a reference, so it is declared before the
  // backend that holds the future.
  NullAudioBackend* device = nullptr;
  auto backend = std::make_unique<BackgroundOpenedAudioBackend>(
      kDeviceVoices, std::async(std::launch::async, [&device] {
        auto null = std::make_unique<NullAudioBackend>(kDeviceVoices);
        device = null.get();
        return BackgroundOpenedAudioBackend::Opened{std::move(null), ""};
      }));
  BackgroundOpenedAudioBackend& late = *backend;
  Audio audio(std::move(backend));
  const SoundId music = audio.add("music", audio_test::lasting(1.0));
  audio.playMusic(music);
  // Frames go on until the device has taken over, as the game's do.
  for (int frame = 0; frame < 6000 && !late.opened(); ++frame) {
    audio.update(kGameFrame);
    std::this_thread::yield();
  }
  // The loop may also stop at its bound of 6000 frames, so this wait comes before `device` is
  // read.
  late.waitForDevice();
  ASSERT_NE(device, nullptr);
  EXPECT_EQ(device->soundOn(0), music.index);
}

TEST(NullAudioBackend, KeepsSoundsUploadedOutOfOrder) {
  // Sounds made on their own threads are uploaded as each is done.
  NullAudioBackend device(2);
  // The first argument counts sounds, not voices: index 2 is valid on a device with two voices.
  // Uploading it first leaves gaps at 0 and 1, and a gap reads as length 0.0 until it is filled.
  device.upload(2, audio_test::lasting(0.3));
  device.upload(0, audio_test::lasting(0.1));
  EXPECT_NEAR(device.lengthOf(2), 0.3, 1e-9);
  EXPECT_NEAR(device.lengthOf(0), 0.1, 1e-9);
  EXPECT_EQ(device.lengthOf(1), 0.0) << "not uploaded yet";
  device.upload(1, audio_test::lasting(0.2));
  device.start(1, 1, 1.0f, 1.0f, false);
  EXPECT_EQ(device.soundOn(1), 1);
  EXPECT_EQ(device.starts(1), 1);
}

}  // namespace background_opened_test
