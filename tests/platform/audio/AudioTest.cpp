/*
 * Checks the mixing rules of Audio against backends that make no sound: one that only keeps time,
 * and small ones that record what they are given. Sounds are added first, then played, and
 * update() carries time and the pending making of samples forward. Audio owns its backend, so the
 * tests keep a plain pointer to look inside, valid as long as that Audio lives. Voice 0 belongs to
 * the music and effects share the rest.
 */
#include <gtest/gtest.h>

#include <array>
#include <future>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/audio/support/PcmLasting.h"

using namespace platform;

namespace {

struct AudioMixing : testing::Test {
  NullAudioBackend* device = nullptr;
  std::unique_ptr<Audio> audio;

  /// A music voice and `effectVoices` more.
  void open(int effectVoices) {
    // One voice more than asked for, because voice 0 is kept for music. A test may call open()
    // again to get a smaller device; sounds added before that are gone.
    auto backend = std::make_unique<NullAudioBackend>(effectVoices + 1);
    device = backend.get();
    audio = std::make_unique<Audio>(std::move(backend));
  }
  void SetUp() override { open(4); }

  // Looks at the music's voice as well, so a sound playing as both music and effect would count
  // twice.
  int playingCount(SoundId sound) const {
    int n = 0;
    for (int v = 0; v < device->voiceCount(); ++v) {
      n += device->soundOn(v) == sound.index ? 1 : 0;
    }
    return n;
  }
  // The small margin keeps rounding in the summed frame times from adding a frame: 0.05 s is 3
  // updates and 0.1 s is 6.
  void pass(double seconds) {
    // Frames of 1/60 s, as the game gives them.
    for (double t = 0.0; t < seconds - 1e-9; t += 1.0 / 60.0) {
      audio->update(1.0 / 60.0);
    }
  }
};

TEST_F(AudioMixing, AnEffectPlaysOnceWithItsVolumeAndPitchAndFreesItsVoice) {
  const SoundId hit = audio->add("hit", audio_test::lasting(0.2));
  audio->play(hit, 0.5f, 2.0f);
  ASSERT_EQ(device->starts(hit.index), 1);
  const NullAudioBackend::Start start = device->recentStarts().back();
  EXPECT_NE(start.voice, 0) << "voice 0 is the music's";
  EXPECT_FLOAT_EQ(start.gain, 0.5f);
  EXPECT_FLOAT_EQ(start.pitch, 2.0f);
  EXPECT_FALSE(start.loop);
  pass(0.05);
  EXPECT_EQ(playingCount(hit), 1);
  pass(0.1);  // twice the pitch: done after 0.1 s
  EXPECT_EQ(playingCount(hit), 0);
}

/// A device as far as a test can hear it: the sounds it was given and what
/// each voice was last told to play.
struct SamplePlayer final : AudioBackend {
  std::vector<int> uploaded;    // sound numbers, in the order given
  std::vector<double> seconds;  // their lengths
  // Voice 0 for music and two for effects, -1 meaning silent. Time does not pass here, so a voice
  // stays busy until it is stopped or given another sound.
  std::array<int, 3> onVoice{-1, -1, -1};
  [[nodiscard]] int voiceCount() const noexcept override { return 3; }
  void upload(int sound, const Pcm& pcm) override {
    uploaded.push_back(sound);
    seconds.push_back(pcm.seconds());
  }
  void start(int voice, int sound, float, float, bool) override {
    onVoice[static_cast<std::size_t>(voice)] = sound;
  }
  void stop(int voice) override { onVoice[static_cast<std::size_t>(voice)] = -1; }
  void setGain(int, float) override {}
  [[nodiscard]] bool playing(int voice) const override {
    return onVoice[static_cast<std::size_t>(voice)] >= 0;
  }
  void setPaused(bool) override {}
};

// Counts the calls of make. The first backend takes samples, so it is called once and not again
// for the repeated name. The second needs only the length handed to add(): at 0.2 s of 0.25 the
// effect still plays, at 0.3 s it is over.
TEST(AudioSounds, ASoundIsMadeOnlyForABackendThatPlaysSamples) {
  int made = 0;
  const auto make = [&made] {
    ++made;
    return audio_test::lasting(0.25);
  };
  auto player = std::make_unique<SamplePlayer>();
  SamplePlayer* device = player.get();
  Audio played(std::move(player));
  EXPECT_EQ(played.add("tune", 0.25, make), SoundId{0});
  EXPECT_EQ(played.add("tune", 0.25, make), SoundId{0}) << "a name given twice keeps the first";
  EXPECT_EQ(made, 1);
  EXPECT_EQ(device->seconds, std::vector<double>{0.25});

  auto null = std::make_unique<NullAudioBackend>(2);
  NullAudioBackend* timed = null.get();
  Audio headless(std::move(null));
  const SoundId tune = headless.add("tune", 0.25, make, {}, Audio::Making::InBackground);
  EXPECT_EQ(made, 1) << "a backend that only keeps time gets no samples";
  EXPECT_DOUBLE_EQ(timed->lengthOf(tune.index), 0.25);
  headless.play(tune);
  headless.update(0.2);
  EXPECT_TRUE(timed->playing(1)) << "the effect plays for the length it was given";
  headless.update(0.1);
  EXPECT_FALSE(timed->playing(1));
}

TEST(AudioSounds, ASoundMadeInTheBackgroundPlaysOnceMadeAndMusicAskedForStartsThen) {
#if defined(__EMSCRIPTEN__)
  GTEST_SKIP() << "the browser build has no threads: it makes every sound at once";
#else
  std::promise<void> release;
  // The maker waits on this, so the test decides when the track is done and cannot lose a race
  // with the thread. A shared_future can be copied along with the lambda, which a plain future
  // would not allow.
  const std::shared_future<void> released = release.get_future().share();
  auto player = std::make_unique<SamplePlayer>();
  SamplePlayer* device = player.get();
  Audio audio(std::move(player));
  const SoundId track = audio.add(
      "track", 0.5,
      [released] {
        released.wait();
        return audio_test::lasting(0.5);
      },
      {}, Audio::Making::InBackground);
  const SoundId shot = audio.add("shot", 0.1, [] { return audio_test::lasting(0.1); });
  audio.playMusic(track);
  audio.play(track);
  audio.update(1.0 / 60.0);
  EXPECT_EQ(device->uploaded, std::vector<int>{shot.index}) << "the effect made at once is there";
  EXPECT_EQ(device->onVoice[0], -1) << "no music before it is made";
  EXPECT_EQ(device->onVoice[1], -1) << "a start of a sound still being made is dropped";
  audio.play(shot);
  EXPECT_EQ(device->onVoice[1], shot.index) << "the others play meanwhile";

  // Has to come before finishMaking(), which would otherwise wait for a maker that cannot go on.
  release.set_value();
  audio.finishMaking();
  EXPECT_EQ(device->uploaded, (std::vector<int>{shot.index, track.index}));
  EXPECT_EQ(device->seconds.back(), 0.5);
  EXPECT_EQ(device->onVoice[0], track.index) << "the music asked for starts once made";
  // Voice 0 has the music and voice 1 still holds the shot, so the track as an effect lands on
  // voice 2.
  audio.play(track);
  EXPECT_EQ(device->onVoice[2], track.index) << "and plays as any sound from then on";
#endif
}

// Making is spread out so that no frame pays for more than one waiting sound. The first two
// updates make nothing, then each makes one in the order added: click in the third, tune in the
// fourth. Shot jumps the queue because it is played. Here the InBackground request waits its turn
// like the others.
TEST(AudioSounds, MadeAfterStartEachSoundIsMadeAFrameAfterTheFirstOrWhenFirstPlayed) {
  struct Player final : AudioBackend {
    std::vector<int> uploaded;
    std::vector<int> started;  // sounds, in the order started
    [[nodiscard]] int voiceCount() const noexcept override { return 3; }
    void upload(int sound, const Pcm&) override { uploaded.push_back(sound); }
    void start(int, int sound, float, float, bool) override { started.push_back(sound); }
    void stop(int) override {}
    void setGain(int, float) override {}
    // Voices count as free at once, so no start in this test is held back for want of one.
    [[nodiscard]] bool playing(int) const override { return false; }
    void setPaused(bool) override {}
  };
  auto player = std::make_unique<Player>();
  Player* device = player.get();
  Audio audio(std::move(player));
  audio.makeSamplesAfterStart();
  int made = 0;
  const auto make = [&made] {
    ++made;
    return audio_test::lasting(0.5);
  };
  const SoundId click = audio.add("click", 0.5, make);
  const SoundId shot = audio.add("shot", 0.5, make);
  const SoundId tune = audio.add("tune", 0.5, make, {}, Audio::Making::InBackground);
  audio.playMusic(tune);
  EXPECT_EQ(made, 0) << "nothing is made before the first frame";
  EXPECT_TRUE(device->started.empty()) << "the music waits for its samples";
  EXPECT_EQ(audio.soundsToMake(), 3u);

  audio.update(1.0 / 60.0);
  EXPECT_EQ(made, 0) << "nor during it";
  audio.play(shot);
  EXPECT_EQ(device->uploaded, std::vector<int>{shot.index}) << "a sound played is made at once";
  EXPECT_EQ(device->started, std::vector<int>{shot.index});
  audio.update(1.0 / 60.0);
  EXPECT_EQ(device->uploaded, std::vector<int>{shot.index})
      << "nor in the second frame, which takes the first to a browser's screen";
  audio.update(1.0 / 60.0);
  EXPECT_EQ(device->uploaded, (std::vector<int>{shot.index, click.index}));
  audio.update(1.0 / 60.0);
  EXPECT_EQ(device->uploaded, (std::vector<int>{shot.index, click.index, tune.index}));
  EXPECT_EQ(device->started, (std::vector<int>{shot.index, tune.index}))
      << "the music starts once made";
  audio.update(1.0 / 60.0);
  audio.play(shot);
  EXPECT_EQ(made, 3) << "each sound is made once";
  EXPECT_EQ(audio.soundsToMake(), 0u);
}

// The sound lasts 1 s, so none ends by itself here. Starts at 0, 0.1 and 0.2 s all keep the gap of
// 0.05, and the third exceeds the two voices allowed, so the first is cut.
TEST_F(AudioMixing, LimitsDropStartsTooCloseTogetherAndCutTheOldestOfTheSameEffect) {
  const SoundId shot = audio->add("shot", audio_test::lasting(1.0), {.voices = 2, .minGap = 0.05});
  audio->play(shot);
  audio->play(shot);  // same moment: one shot
  EXPECT_EQ(device->starts(shot.index), 1);
  pass(0.1);
  audio->play(shot);
  pass(0.1);
  audio->play(shot);
  EXPECT_EQ(device->starts(shot.index), 3);
  EXPECT_EQ(playingCount(shot), 2) << "the third start took the first one's voice";
}

// The limit of 4 voices per sound is not reached with two effect voices, so priority alone
// decides. The second low passes over the older high and replaces low. The last high may take
// either, and the oldest happens to be its own, so its count stays 1 with 2 starts.
TEST_F(AudioMixing, WhenEveryVoicePlaysAStartTakesTheOldestOfNoHigherPriority) {
  open(2);
  const SoundId low = audio->add("low", audio_test::lasting(5.0), {.voices = 4, .priority = 0});
  const SoundId high = audio->add("high", audio_test::lasting(5.0), {.voices = 4, .priority = 5});
  audio->play(high);
  pass(0.1);
  audio->play(low);
  pass(0.1);
  audio->play(low);  // every voice busy: low may only take low's voice
  EXPECT_EQ(playingCount(high), 1);
  EXPECT_EQ(playingCount(low), 1);
  audio->play(high);  // high takes the oldest of all, its own
  EXPECT_EQ(playingCount(high), 1);
  EXPECT_EQ(device->starts(high.index), 2);
}

// Asking for the track that already plays changes its volume without a restart. A request made
// while music is off is remembered, and that is what setMusicOn(true) then starts.
TEST_F(AudioMixing, MusicLoopsOnItsOwnVoiceAndComesBackWhenSwitchedOnAgain) {
  const SoundId track = audio->add("track", audio_test::lasting(0.5));
  audio->playMusic(track, 0.4f);
  pass(2.0);
  EXPECT_EQ(device->soundOn(0), track.index) << "the music loops";
  audio->playMusic(track, 0.3f);
  EXPECT_EQ(device->starts(track.index), 1) << "asked again, it goes on";
  EXPECT_FLOAT_EQ(device->gainOf(0), 0.3f);

  audio->setMusicOn(false);
  EXPECT_EQ(device->soundOn(0), -1);
  audio->playMusic(track);
  EXPECT_EQ(device->soundOn(0), -1) << "music off stays silent";
  audio->setMusicOn(true);
  EXPECT_EQ(device->soundOn(0), track.index);
}

// An effect asked for while effects are off is dropped and not kept for later, unlike music: the
// count of starts stays at 1 and a new play() is needed afterwards.
TEST_F(AudioMixing, EffectsOffStopsThemAndDropsNewOnesWhileTheMusicGoesOn) {
  const SoundId track = audio->add("track", audio_test::lasting(0.5));
  const SoundId hit = audio->add("hit", audio_test::lasting(1.0));
  audio->playMusic(track);
  audio->play(hit);
  audio->setEffectsOn(false);
  EXPECT_EQ(playingCount(hit), 0);
  audio->play(hit);
  EXPECT_EQ(device->starts(hit.index), 1);
  EXPECT_EQ(device->soundOn(0), track.index);
  audio->setEffectsOn(true);
  audio->play(hit);
  EXPECT_EQ(playingCount(hit), 1);
}

// Updates go on during the pause, a full second for an effect of 0.2 s, yet its time must stand
// still. After the unpause it still has its 0.2 s to play, so 0.25 s ends it.
TEST_F(AudioMixing, PauseHoldsEverySoundWhereItIsAndDropsNewEffects) {
  const SoundId track = audio->add("track", audio_test::lasting(0.5));
  const SoundId hit = audio->add("hit", audio_test::lasting(0.2));
  audio->playMusic(track);
  audio->play(hit);
  audio->setPaused(true);
  EXPECT_TRUE(device->paused());
  pass(1.0);
  EXPECT_EQ(playingCount(hit), 1) << "held, not played on";
  audio->play(hit);
  EXPECT_EQ(device->starts(hit.index), 1);
  audio->setMusicOn(false);
  audio->setMusicOn(true);  // switched back on while paused: waits for the unpause
  EXPECT_EQ(device->soundOn(0), -1);
  audio->setPaused(false);
  EXPECT_FALSE(device->paused());
  EXPECT_EQ(device->soundOn(0), track.index);
  pass(0.25);
  EXPECT_EQ(playingCount(hit), 0);
}

// An unknown name gives an empty id, and both play() and playMusic() accept that without starting
// a voice, so callers need no check of their own.
TEST_F(AudioMixing, SoundsAreFoundByNameAndAnUnknownOneIsSilent) {
  const SoundId a = audio->add("a", audio_test::lasting(0.1));
  EXPECT_EQ(audio->add("a", audio_test::lasting(0.3)), a) << "a name given twice keeps the first";
  EXPECT_EQ(audio->find("a"), a);
  EXPECT_EQ(audio->nameOf(a), "a");
  EXPECT_FALSE(audio->find("b"));
  audio->play(audio->find("b"));
  audio->playMusic(SoundId{});
  EXPECT_EQ(device->totalStarts(), 0);
}

}  // namespace
