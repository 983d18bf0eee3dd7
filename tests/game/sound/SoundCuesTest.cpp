/*
 * Checks the path from a trace event to a sound or a rumble, and the synthesised sounds
 * themselves. A SoundCuePlayer listens to trace(), looks its event up in the cue table and plays
 * through Audio, while NullAudioBackend records what was started. The settings store sits beside
 * this path: effects and music follow it after settings::apply(), vibration without that call. For
 * the samples a second backend keeps each uploaded buffer, in the order the sounds were added.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "game/sound/GameSounds.h"
#include "game/sound/SoundCues.h"
#include "game/sound/SoundSettings.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/store/MemorySettingsStore.h"

using namespace platform;
using namespace game;

namespace {

/// Catches every sound the synth makes, to look at the samples themselves.
class Keeper final : public AudioBackend {
 public:
  std::vector<Pcm> kept;
  [[nodiscard]] int voiceCount() const noexcept override { return 2; }
  // Takes a copy, so the samples stay readable after the call. The tests use a buffer's place in
  // this list as its SoundId, which holds as long as uploads come in the order of addition.
  void upload(int, const Pcm& pcm) override { kept.push_back(pcm); }
  void start(int, int, float, float, bool) override {}
  void stop(int) override {}
  void setGain(int, float) override {}
  [[nodiscard]] bool playing(int) const override { return false; }
  void setPaused(bool) override {}
};

/// A phone's vibration, as far as a test can feel it.
struct FeltRumble final : Rumble {
  int rumbles = 0;
  float strength = 0.0f;
  [[nodiscard]] bool available() const noexcept override { return true; }
  void play(float s, float) override {
    ++rumbles;
    strength = s;
  }
};

// Members are destroyed in reverse order, so the cue player goes before the Audio, store and
// rumble it was given.
struct GameSoundsHeard : testing::Test {
  MemorySettingsStore store;
  FeltRumble rumble;
  // Not owned: the backend belongs to audio, so this pointer is good for as long as audio lives.
  NullAudioBackend* device = nullptr;
  std::unique_ptr<Audio> audio;
  std::unique_ptr<SoundCuePlayer> cues;

  void SetUp() override {
    auto backend = std::make_unique<NullAudioBackend>(16);
    // The raw pointer has to be taken before the move, which leaves backend empty.
    device = backend.get();
    audio = std::make_unique<Audio>(std::move(backend));
    sounds::addAll(*audio);
    cues = std::make_unique<SoundCuePlayer>(*audio, store, rumble);
    addTraceListener(cues.get());
  }
  // The listener is registered by plain pointer, so it must be removed while the cue player still
  // exists.
  void TearDown() override { removeTraceListener(cues.get()); }

  /// The sound the last start played, by name; empty when nothing started.
  std::string lastSound(int startsBefore) const {
    // The list of recent starts keeps earlier sounds, so its last entry alone cannot tell that
    // nothing was played. The count of starts can.
    if (device->totalStarts() == startsBefore) {
      return "";
    }
    return audio->nameOf(SoundId{device->recentStarts().back().sound});
  }
  void later() { audio->update(1.0); }  // past every effect's spacing
};

TEST(GameSounds, EveryEffectIsShortAndAudibleAndTheMusicLoopsSixteenSeconds) {
  auto keeper = std::make_unique<Keeper>();
  Keeper* kept = keeper.get();
  Audio audio(std::move(keeper));
  sounds::addAll(audio);
  // Waits for the synthesis to be complete; before this the keeper may not have received all 18
  // sounds.
  audio.finishMaking();
  ASSERT_EQ(kept->kept.size(), 18u);
  for (std::size_t i = 0; i < kept->kept.size(); ++i) {
    const Pcm& pcm = kept->kept[i];
    const std::string& name = audio.nameOf(SoundId{static_cast<std::int32_t>(i)});
    // Not std::ranges::max: the web toolchain's library lacks it.
    const std::int16_t loudest =
        *std::max_element(pcm.samples.begin(), pcm.samples.end(),
                          [](std::int16_t a, std::int16_t b) { return std::abs(a) < std::abs(b); });
    // std::abs works on int here, so even the lowest sample, -32768, has a proper absolute value
    // of 32768 and fails the clipping check below. That check is strict: one sample at full scale
    // already counts as clipped.
    EXPECT_GT(std::abs(loudest), 10000) << name << " is audible";
    EXPECT_LT(std::abs(loudest), 32767) << name << " does not clip";
    if (name == sounds::kMusic) {
      EXPECT_DOUBLE_EQ(pcm.seconds(), 16.0);
      // A loop without a click: its end runs into its start.
      EXPECT_LT(std::abs(pcm.samples.back() - pcm.samples.front()), 3000);
    } else {
      EXPECT_LE(pcm.seconds(), 1.25) << name;
    }
  }
}

TEST(GameSounds, AHeadlessRunKeepsTheLengthsOfTheSoundsADevicePlays) {
  // Headless runs make no sound: they take each sound's length, which is all
  // that decides which voices play, and time at start is not spent on synthesis.
  auto keeper = std::make_unique<Keeper>();
  Keeper* kept = keeper.get();
  Audio played(std::move(keeper));
  sounds::addAll(played);
  played.finishMaking();
  auto null = std::make_unique<NullAudioBackend>(16);
  NullAudioBackend* timed = null.get();
  Audio headless(std::move(null));
  // There is no finishMaking() here: the lengths must be known as soon as the sounds are added.
  sounds::addAll(headless);
  ASSERT_EQ(kept->kept.size(), 18u);
  for (std::size_t i = 0; i < kept->kept.size(); ++i) {
    const auto index = static_cast<std::int32_t>(i);
    EXPECT_EQ(headless.nameOf(SoundId{index}), played.nameOf(SoundId{index}));
    EXPECT_DOUBLE_EQ(timed->lengthOf(index), kept->kept[i].seconds())
        << played.nameOf(SoundId{index});
  }
}

TEST_F(GameSoundsHeard, EveryCueNamesSoundsThatExist) {
  // Cues refer to sounds by name, so the compiler cannot catch a misspelt one. A cue with a choice
  // can also play its otherwise sound, so that name is checked as well.
  for (const SoundCue& cue : soundCues()) {
    EXPECT_TRUE(audio->find(cue.sound)) << cue.event << " plays " << cue.sound;
    if (!cue.choice.empty()) {
      EXPECT_TRUE(audio->find(cue.otherwise)) << cue.event << " otherwise plays " << cue.otherwise;
    }
  }
}

TEST_F(GameSoundsHeard, EventsPlayTheirEffects) {
  struct Case {
    const char* event;
    // An initializer_list does not own its elements. They live as long as the cases array because
    // that array is brace-initialised in place; a Case returned from a helper function would point
    // at dead fields.
    std::initializer_list<TraceField> fields;
    std::string_view sound;
  };
  // For gateTaken the sign of the value decides, and a missing value counts as good. For
  // valueGateTaken the type decides: multiply and divide carry the same value 2 and differ in
  // sound. The last two events have no effect, so an empty name is expected.
  const Case cases[] = {
      {"volley", {{"shooter", "Member0"}, {"bullets", 1}}, sounds::kShot},
      {"buttonClicked", {{"button", "StartButton"}}, sounds::kButton},
      {"moneyStep", {{"step", 0}}, sounds::kCoinTick},
      {"levelDone", {{"level", 3}}, sounds::kWin},
      {"levelFailed", {{"level", 3}}, sounds::kFail},
      {"bulletHit", {{"target", "Hexagon"}}, sounds::kHit},
      {"blockBroken", {{"block", "Hex"}, {"value", 12}}, sounds::kBlockBreak},
      {"enemyDied", {{"enemy", "Bat"}}, sounds::kBlockBreak},
      {"purchase", {{"card", "damage"}}, sounds::kCoinTick},
      {"gateTaken", {{"type", "damage"}, {"value", 2}}, sounds::kGateGood},
      {"gateTaken", {{"type", "damage"}, {"value", -1}}, sounds::kGateBad},
      {"gateTaken", {}, sounds::kGateGood},
      {"valueGateTaken", {{"type", "multiply"}, {"value", 2}}, sounds::kGateGood},
      {"valueGateTaken", {{"type", "divide"}, {"value", 2}}, sounds::kGateBad},
      {"checkpoint", {{"passed", true}}, sounds::kCheckpointPass},
      {"checkpoint", {{"passed", false}}, sounds::kCheckpointLoss},
      {"merge", {}, sounds::kMerge},
      {"knockOut", {}, sounds::kKnockOut},
      {"ringCracked", {}, sounds::kRingCrack},
      {"runStarted", {{"level", 1}}, ""},
      {"noSuchEvent", {}, ""},
  };
  for (const Case& c : cases) {
    // Neighbouring cases can share a sound, such as blockBroken and enemyDied. Without the pause
    // the effect's spacing could swallow the second one.
    later();
    const int before = device->totalStarts();
    trace(c.event, c.fields);
    EXPECT_EQ(lastSound(before), c.sound) << c.event;
  }
}

TEST_F(GameSoundsHeard, ShotsWanderInPitchAndCoinTicksRiseStepByStep) {
  // Both start outside the range of possible pitches, so the first shot replaces them.
  float low = 2.0f;
  float high = 0.0f;
  for (int i = 0; i < 20; ++i) {
    later();
    trace("volley", {{"bullets", 1}});
    low = std::min(low, device->recentStarts().back().pitch);
    high = std::max(high, device->recentStarts().back().pitch);
  }
  // Twenty shots must spread over more than 0.05, which a constant pitch would fail, and stay
  // within 0.08 either side of 1.
  EXPECT_GT(high - low, 0.05f);
  EXPECT_LE(high, 1.08f + 1e-6f);
  EXPECT_GE(low, 0.92f - 1e-6f);
  for (int step = 0; step < 3; ++step) {
    later();
    trace("moneyStep", {{"step", step}});
    // Each step adds 0.12: steps 0, 1 and 2 play at 1.0, 1.12 and 1.24.
    EXPECT_FLOAT_EQ(device->recentStarts().back().pitch, 1.0f + 0.12f * static_cast<float>(step));
  }
}

TEST_F(GameSoundsHeard, TheSoundSwitchSilencesEffectsAndIsFlushedAtOnce) {
  audio->playMusic(audio->find(sounds::kMusic));
  // set() writes the switch and flushes it; apply() then brings the running Audio in line with the
  // store.
  settings::set(store, settings::kSound, false);
  settings::apply(store, *audio);
  EXPECT_EQ(store.unflushedCount(), 0u) << "a setting is durable when it changes";
  EXPECT_EQ(store.getInt(settings::kSound, -1), 0);
  const int before = device->totalStarts();
  later();
  trace("volley", {{"bullets", 1}});
  trace("levelDone", {{"level", 1}});
  EXPECT_EQ(device->totalStarts(), before);
  // Voice 0 carries the music, and -1 further down means that nothing plays on it.
  EXPECT_EQ(device->soundOn(0), audio->find(sounds::kMusic).index) << "music is its own switch";

  settings::set(store, settings::kMusic, false);
  settings::apply(store, *audio);
  EXPECT_EQ(device->soundOn(0), -1);
}

TEST_F(GameSoundsHeard, AValueTheGameDidNotWriteCountsAsOn) {
  // A stored 0 means off. A 7 and a missing key both read as on, so a damaged or fresh store
  // leaves the sound on.
  store.setInt(settings::kSound, 7);
  store.setInt(settings::kMusic, 0);
  EXPECT_TRUE(settings::isOn(store, settings::kSound));
  EXPECT_FALSE(settings::isOn(store, settings::kMusic));
  EXPECT_TRUE(settings::isOn(store, settings::kVibration)) << "missing: on";
  EXPECT_FALSE(store.hasKey(settings::kVibration)) << "and not written by reading";
}

TEST_F(GameSoundsHeard, HardKnocksRumbleUnlessThePlayerSwitchedVibrationOff) {
  trace("volley", {{"bullets", 1}});
  EXPECT_EQ(rumble.rumbles, 0) << "a shot is only heard";
  trace("levelFailed", {{"level", 1}});
  EXPECT_EQ(rumble.rumbles, 1);
  EXPECT_FLOAT_EQ(rumble.strength, 0.8f);
  // No apply() follows: the cue player holds the store and must notice the change by itself.
  settings::set(store, settings::kVibration, false);
  // Time moves on first, so the effect's spacing cannot be the reason that the count stays at 1.
  later();
  trace("levelFailed", {{"level", 1}});
  EXPECT_EQ(rumble.rumbles, 1);
}

}  // namespace
