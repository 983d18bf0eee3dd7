/*
 * Registers the game's sounds with the audio system and holds the recipe for each one as code.
 * addAll goes through the effects and then the music, and every registration passes through add,
 * which hands over a name, a length, limits and a callable that builds a Mix, runs one recipe on
 * it and converts it to PCM. Recipes layer tones built by tone and noise, some by way of arpeggio,
 * and share no mutable state, so one can be retuned without touching another. Their tones are
 * timed to end within the length given at registration, so the two have to be changed together.
 */
#include "game/sound/GameSounds.h"

#include <array>

#include "platform/audio/Audio.h"
#include "platform/audio/Synth.h"

namespace game::sounds {

namespace {

using platform::EffectLimits;
using platform::synth::Mix;
using platform::synth::noteHz;
using platform::synth::Tone;
using platform::synth::Wave;

// Effects are short and bright; half the CD rate keeps them small and is
// plenty for a phone's speaker.
constexpr int kRate = 22050;

// Fills in what every layer needs; duty, decay curve and vibrato keep Tone's own defaults until
// the caller changes them. Equal start and end frequencies hold the pitch, different ones glide:
// 1100 to 320 over 0.08 s is the falling body of a shot.
Tone tone(Wave wave, float fromHz, float toHz, float at, float seconds, float volume = 1.0f) {
  Tone t;
  t.wave = wave;
  t.startHz = fromHz;
  t.endHz = toHz;
  t.at = at;
  t.seconds = seconds;
  t.volume = volume;
  return t;
}

Tone noise(float at, float seconds, float volume = 1.0f) {
  return tone(Wave::Noise, 1.0f, 1.0f, at, seconds, volume);
}

/// A sound of `seconds` that `fill` writes into a mix, scaled to `peak`:
/// synthesised only for a backend that plays it (a headless run takes its length).
void add(platform::Audio& audio, std::string_view name, float seconds, float peak,
         EffectLimits limits, void (*fill)(Mix&), bool loops = false,
         platform::Audio::Making when = platform::Audio::Making::Now) {
  // The length comes from the same rate and seconds as the mix below, so it is known without
  // running the callable.
  audio.add(
      std::string(name), Mix::lengthOf(kRate, seconds),
      [=] {
        // This may run after add has returned, as the music's does in the background, so what it
        // uses is captured by value. `fill` is a plain function pointer, which is why a recipe
        // lambda cannot capture anything.
        Mix mix(kRate, seconds, loops);
        fill(mix);
        // Because the result is scaled to `peak`, volumes inside a recipe only set the balance
        // between its layers; change `peak` to change how loud the whole sound is.
        return mix.toPcm(peak);
      },
      limits, when);
}

/// Notes one after another, each `step` seconds, ringing for `ring` seconds.
void arpeggio(Mix& mix, Wave wave, std::initializer_list<int> notes, float step, float ring,
              float at = 0.0f) {
  // Notes overlap when `ring` is longer than `step`: the merge starts its four at 0, 0.05, 0.1 and
  // 0.15 s, each ringing 0.2 s, so the last ends at 0.35 s, the full length of that sound.
  float t = at;
  for (const int note : notes) {
    Tone n = tone(wave, noteHz(note), noteHz(note), t, ring);
    n.duty = 0.25f;
    mix.add(n);
    t += step;
  }
}

void addEffects(platform::Audio& audio) {
  // Volleys come in crowds: few voices, spaced, and the first to give way.
  const EffectLimits crowd{.voices = 3, .minGap = 0.06, .priority = 0};
  // From here the limits loosen as sounds get rarer: these may follow each other more closely than
  // volleys, events need no gap at all, and a jingle has one voice and the highest priority, so it
  // is the last to give way.
  const EffectLimits often{.voices = 3, .minGap = 0.03, .priority = 1};
  const EffectLimits event{.voices = 2, .minGap = 0.0, .priority = 2};
  const EffectLimits jingle{.voices = 1, .minGap = 0.0, .priority = 3};
  add(audio, kShot, 0.09f, 0.8f, crowd, [](Mix& m) {
    Tone body = tone(Wave::Square, 1100.0f, 320.0f, 0.0f, 0.08f);
    body.duty = 0.3f;
    m.add(body);
    m.add(noise(0.0f, 0.025f, 0.6f));
    m.lowPass(4500.0f);
  });
  add(audio, kHit, 0.08f, 0.8f, often, [](Mix& m) {
    m.add(noise(0.0f, 0.05f, 0.8f));
    m.add(tone(Wave::Sine, 260.0f, 120.0f, 0.0f, 0.08f));
    m.lowPass(3000.0f);
  });
  add(audio, kBlockBreak, 0.32f, 0.9f, often, [](Mix& m) {
    Tone crunch = noise(0.0f, 0.3f);
    crunch.decayCurve = 3.0f;
    m.add(crunch);
    m.add(tone(Wave::Triangle, 180.0f, 50.0f, 0.0f, 0.25f));
    m.lowPass(2200.0f);
  });
  add(audio, kCoinTick, 0.12f, 0.7f, often, [](Mix& m) {
    m.add(tone(Wave::Square, 1568.0f, 1568.0f, 0.0f, 0.04f, 0.5f));
    // Starts at 0.03 s, before the first tone ends at 0.04 s, so the two pitches join into one
    // chime instead of two separate ticks.
    m.add(tone(Wave::Sine, 2093.0f, 2093.0f, 0.03f, 0.09f));
    m.lowPass(6000.0f);
  });
  add(audio, kMerge, 0.35f, 0.85f, event, [](Mix& m) {
    arpeggio(m, Wave::Triangle, {72, 76, 79, 84}, 0.05f, 0.2f);
    m.add(tone(Wave::Sine, noteHz(84), noteHz(84), 0.15f, 0.2f, 0.5f));
  });
  add(audio, kPunch, 0.16f, 0.9f, event, [](Mix& m) {
    m.add(noise(0.0f, 0.06f, 0.9f));
    Tone thump = tone(Wave::Sine, 160.0f, 45.0f, 0.0f, 0.16f);
    thump.decayCurve = 3.0f;
    m.add(thump);
    m.lowPass(1800.0f);
  });
  add(audio, kKnockOut, 0.3f, 0.85f, event, [](Mix& m) {
    m.add(tone(Wave::Triangle, 420.0f, 90.0f, 0.0f, 0.28f));
    m.add(noise(0.0f, 0.05f, 0.5f));
    m.lowPass(2500.0f);
  });
  add(audio, kGateGood, 0.3f, 0.85f, event, [](Mix& m) {
    m.add(tone(Wave::Triangle, noteHz(72), noteHz(84), 0.0f, 0.16f));
    m.add(tone(Wave::Sine, noteHz(84), noteHz(84), 0.12f, 0.18f, 0.8f));
    m.add(tone(Wave::Sine, noteHz(88), noteHz(88), 0.16f, 0.14f, 0.5f));
  });
  add(audio, kGateBad, 0.32f, 0.8f, event, [](Mix& m) {
    Tone down = tone(Wave::Square, 330.0f, 150.0f, 0.0f, 0.3f);
    down.decayCurve = 1.0f;
    m.add(down);
    m.lowPass(1200.0f);
  });
  add(audio, kCheckpointPass, 0.32f, 0.85f, event, [](Mix& m) {
    arpeggio(m, Wave::Sine, {79, 86}, 0.08f, 0.24f);
  });
  add(audio, kCheckpointLoss, 0.4f, 0.85f, event, [](Mix& m) {
    Tone groan = tone(Wave::Saw, 220.0f, 100.0f, 0.0f, 0.38f);
    groan.decayCurve = 1.0f;
    m.add(groan);
    m.lowPass(900.0f);
  });
  add(audio, kJump, 0.2f, 0.7f, event, [](Mix& m) {
    Tone up = tone(Wave::Square, 240.0f, 760.0f, 0.0f, 0.19f);
    up.duty = 0.3f;
    up.decayCurve = 1.0f;
    m.add(up);
    m.lowPass(3000.0f);
  });
  add(audio, kRingCrack, 0.18f, 0.85f, often, [](Mix& m) {
    m.add(noise(0.0f, 0.12f));
    m.add(tone(Wave::Square, 1900.0f, 700.0f, 0.0f, 0.06f, 0.5f));
    m.add(tone(Wave::Sine, 1400.0f, 1400.0f, 0.02f, 0.16f, 0.4f));
    m.lowPass(5000.0f);
  });
  add(audio, kLanding, 0.22f, 0.95f, event, [](Mix& m) {
    m.add(noise(0.0f, 0.14f));
    Tone thud = tone(Wave::Sine, 110.0f, 45.0f, 0.0f, 0.22f);
    thud.decayCurve = 2.5f;
    m.add(thud);
    m.lowPass(700.0f);
  });
  add(audio, kWin, 1.2f, 0.9f, jingle, [](Mix& m) {
    arpeggio(m, Wave::Triangle, {72, 76, 79}, 0.11f, 0.25f);
    // Enters at 0.33 s, three steps of 0.11 s, and so lands as the fourth note of the arpeggio; a
    // new step needs a new start here and in the two harmony tones below. It ends at 1.18 s,
    // inside the 1.2 s of the sound.
    Tone last = tone(Wave::Triangle, noteHz(84), noteHz(84), 0.33f, 0.85f);
    last.vibratoHz = 6.0f;
    last.vibratoDepth = 0.006f;
    last.decayCurve = 1.5f;
    m.add(last);
    m.add(tone(Wave::Sine, noteHz(76), noteHz(76), 0.33f, 0.85f, 0.4f));
    m.add(tone(Wave::Sine, noteHz(79), noteHz(79), 0.33f, 0.85f, 0.4f));
  });
  add(audio, kFail, 1.0f, 0.8f, jingle, [](Mix& m) {
    arpeggio(m, Wave::Square, {67, 64, 60}, 0.18f, 0.22f);
    // Follows the same scheme as the win: 0.54 s is three steps of 0.18 s, and the note sinks two
    // semitones until 0.99 s, just inside the 1 s length.
    Tone last = tone(Wave::Square, noteHz(55), noteHz(53), 0.54f, 0.45f);
    last.decayCurve = 1.2f;
    m.add(last);
    m.lowPass(1500.0f);
  });
  add(audio, kButton, 0.06f, 0.6f, event, [](Mix& m) {
    m.add(tone(Wave::Sine, 1300.0f, 900.0f, 0.0f, 0.05f));
    m.add(noise(0.0f, 0.008f, 0.4f));
  });
}

constexpr float kBeat = 0.5f;
// The tables in music are sized by this. Raising it without adding entries still compiles and
// fills the new bars with zeros, which are rests in the tune but not in the bass or the chords.
constexpr int kBars = 8;

/// Eight bars of C, A minor, F and G twice, a bass on the beats, a soft
/// arpeggio on the eighths, a hat on the off-beats and a pentatonic tune that
/// answers itself in the second half.
void music(Mix& m) {
  // Root of each bar's chord, and its third and fifth above.
  constexpr std::array<int, kBars> kRoots{48, 45, 41, 43, 48, 45, 41, 43};
  constexpr std::array<std::array<int, 3>, kBars> kChords{{{60, 64, 67},
                                                           {57, 60, 64},
                                                           {53, 57, 60},
                                                           {55, 59, 62},
                                                           {60, 64, 67},
                                                           {57, 60, 64},
                                                           {53, 57, 60},
                                                           {55, 59, 62}}};
  // One tune note a beat, 0 a rest; pentatonic on C.
  constexpr std::array<int, kBars * 4> kTune{
      76, 0, 79, 76, 72, 0, 74, 76, 77, 0,  76, 72, 74, 0, 0,  0,
      79, 0, 81, 79, 76, 0, 74, 72, 72, 74, 76, 0,  74, 0, 72, 0,
  };
  for (int bar = 0; bar < kBars; ++bar) {
    // Four beats of 0.5 s make a bar 2 s long, so bar 3 starts at 6 s and its beat 2 at 7 s.
    const float barAt = static_cast<float>(bar) * 4.0f * kBeat;
    for (int beat = 0; beat < 4; ++beat) {
      const float at = barAt + static_cast<float>(beat) * kBeat;
      // The third beat moves the bass up seven semitones to the fifth of the chord: in bar 0 it
      // plays 48, 48, 55, 48.
      const int root = kRoots[static_cast<std::size_t>(bar)] + (beat == 2 ? 7 : 0);
      Tone bass = tone(Wave::Triangle, noteHz(root), noteHz(root), at, kBeat * 0.9f, 0.9f);
      bass.decayCurve = 1.2f;
      m.add(bass);
      Tone hat = noise(at + kBeat * 0.5f, 0.03f, 0.12f);
      hat.decayCurve = 4.0f;
      m.add(hat);
      for (int half = 0; half < 2; ++half) {
        const int step = beat * 2 + half;
        // `step` counts the eighths of the bar from 0 to 7 and wraps over the three chord notes,
        // so bar 0 plays 60, 64, 67, 60, 64, 67, 60, 64. It restarts with each bar, which puts the
        // chord's first table note on every downbeat.
        const int note = kChords[static_cast<std::size_t>(bar)][static_cast<std::size_t>(step % 3)];
        // The very last of these starts at 15.75 s and lasts 0.225 s, so it is over by 15.975 s,
        // before the loop point at 16 s.
        Tone arp = tone(Wave::Square, noteHz(note), noteHz(note),
                        at + static_cast<float>(half) * kBeat * 0.5f, kBeat * 0.45f, 0.16f);
        arp.duty = 0.25f;
        arp.decayCurve = 2.5f;
        m.add(arp);
      }
      const int tuneNote = kTune[static_cast<std::size_t>(bar * 4 + beat)];
      if (tuneNote != 0) {
        Tone lead =
            tone(Wave::Triangle, noteHz(tuneNote), noteHz(tuneNote), at, kBeat * 0.95f, 0.5f);
        lead.vibratoHz = 5.0f;
        lead.vibratoDepth = 0.004f;
        lead.decayCurve = 1.5f;
        m.add(lead);
      }
    }
  }
  m.lowPass(5000.0f);
}

// The length is built from the same beat and bar constants that place the notes, so a change of
// tempo keeps loop and tune in step.
void addMusic(platform::Audio& audio) {
  // Three quarters of the synthesis, and nothing plays it before the first
  // frame: made beside the start, it starts playing once it is made.
  add(audio, kMusic, kBeat * 4.0f * kBars, 0.7f, {}, &music, true,
      platform::Audio::Making::InBackground);
}

}  // namespace

// Call this before building a SoundCuePlayer: its constructor looks the names up once and does not
// try again later.
void addAll(platform::Audio& audio) {
  addEffects(audio);
  addMusic(audio);
}

}  // namespace game::sounds
