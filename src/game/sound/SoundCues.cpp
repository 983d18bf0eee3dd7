/*
 * Turns named game events into sounds and vibration by way of one constant table. The constructor
 * resolves each row's sound names to ids, kept in an array that runs parallel to the table. When
 * an event arrives, the first row with its name decides the outcome: the event's fields may swap
 * in the alternative sound or raise the pitch, a small random spread varies it, and the rumble
 * follows if the player's setting allows it. Events without a row are ignored.
 */
#include "game/sound/SoundCues.h"

#include "game/sound/GameSounds.h"
#include "game/sound/SoundSettings.h"
#include "platform/core/Assert.h"

namespace game {

namespace {

using namespace sounds;

// Events the game reports today: volley, bulletHit, blockBroken, letterCardBroken, enemyDied,
// looseShooterRemoved, gateTaken, valueGateTaken, purchase, buttonClicked,
// moneyStep, finishLineCrossed, jump, ringCracked, landed, levelDone and levelFailed.
// The others sound from the moment the game reports them.
constexpr SoundCue kCues[] = {
    {.event = "volley", .sound = kShot, .volume = 0.35f, .pitchSpread = 0.08f},
    {.event = "buttonClicked", .sound = kButton, .volume = 0.6f},
    {.event = "moneyStep",
     .sound = kCoinTick,
     .volume = 0.5f,
     .pitchField = "step",
     .pitchRise = 0.12f},
    {.event = "levelDone", .sound = kWin, .volume = 0.8f, .rumble = 0.5f, .rumbleSeconds = 0.3f},
    {.event = "levelFailed", .sound = kFail, .volume = 0.8f, .rumble = 0.8f, .rumbleSeconds = 0.4f},
    {.event = "bulletHit", .sound = kHit, .volume = 0.3f, .pitchSpread = 0.1f},
    {.event = "blockBroken", .sound = kBlockBreak, .volume = 0.6f, .pitchSpread = 0.1f},
    {.event = "enemyDied", .sound = kBlockBreak, .volume = 0.6f, .pitchSpread = 0.05f},
    {.event = "letterCardBroken", .sound = kBlockBreak, .volume = 0.7f, .pitchSpread = 0.05f},
    {.event = "looseShooterRemoved", .sound = kPunch, .volume = 0.4f, .pitchSpread = 0.1f},
    {.event = "purchase", .sound = kCoinTick, .volume = 0.7f, .pitchSpread = 0.02f},
    {.event = "merge", .sound = kMerge, .volume = 0.7f},
    {.event = "punch", .sound = kPunch, .volume = 0.7f, .pitchSpread = 0.05f},
    {.event = "knockOut",
     .sound = kKnockOut,
     .volume = 0.7f,
     .pitchSpread = 0.05f,
     .rumble = 0.6f,
     .rumbleSeconds = 0.15f},
    {.event = "gateTaken",
     .sound = kGateGood,
     .volume = 0.7f,
     .choice = "value",
     .otherwise = kGateBad},
    {.event = "valueGateTaken",
     .sound = kGateGood,
     .volume = 0.7f,
     .choice = "type",
     .otherwise = kGateBad,
     .badText = "divide"},
    {.event = "checkpoint",
     .sound = kCheckpointPass,
     .volume = 0.7f,
     .choice = "passed",
     .otherwise = kCheckpointLoss},
    {.event = "finishLineCrossed", .sound = kCheckpointPass, .volume = 0.8f},
    {.event = "jump", .sound = kJump, .volume = 0.6f},
    {.event = "landed", .sound = kLanding, .volume = 0.7f, .rumble = 0.3f, .rumbleSeconds = 0.1f},
    {.event = "ringCracked", .sound = kRingCrack, .volume = 0.6f, .pitchSpread = 0.06f},
};

// Returns the first field with that key, or null. The pointer leads into the caller's span, so it
// must not be kept after the event has been handled.
const platform::TraceField* findField(std::span<const platform::TraceField> fields,
                                      std::string_view key) noexcept {
  for (const platform::TraceField& f : fields) {
    if (f.key == key) {
      return &f;
    }
  }
  return nullptr;
}

/// Whether the event's choice field says the turn went badly.
bool wentBadly(const SoundCue& cue, const platform::TraceField& f) noexcept {
  // With numbers, 1 is already good: a gate value of 1 passes, while 0, -3 or 0.5 counts as bad.
  // Text is bad only on an exact match with a `badText` that is set, so a row without one treats
  // any text as good.
  switch (f.kind) {
    case platform::TraceField::Kind::Bool:
      return !f.b;
    case platform::TraceField::Kind::Int:
      return f.i < 1;
    case platform::TraceField::Kind::Float:
      return f.f < 1.0;
    case platform::TraceField::Kind::Text:
      return !cue.badText.empty() && f.s == cue.badText;
  }
  return false;
}

}  // namespace

// The span stays valid for the whole run, since it views a constant table with static storage.
std::span<const SoundCue> soundCues() noexcept {
  return kCues;
}

SoundCuePlayer::SoundCuePlayer(platform::Audio& audio, const platform::SettingsStore& store,
                               platform::Rumble& rumble)
    : audio_(audio), store_(store), rumble_(rumble) {
  // Adding rows beyond the size of `resolved_` stops the build here instead of writing past the
  // array.
  static_assert(std::size(kCues) <= kMaxCues);
  for (std::size_t i = 0; i < std::size(kCues); ++i) {
    // A row without an alternative keeps a default id, which is never played because such rows
    // have no `choice` either. A new row that sets `choice` must therefore set `otherwise` too.
    resolved_[i] = {audio.find(kCues[i].sound), kCues[i].otherwise.empty()
                                                    ? platform::SoundId{}
                                                    : audio.find(kCues[i].otherwise)};
  }
}

float SoundCuePlayer::spread(float amount) noexcept {
  // A xorshift step: a nonzero state never becomes zero, whereas zero would stay zero for good, so
  // the seed must not be 0.
  wander_ ^= wander_ << 13;
  wander_ ^= wander_ >> 17;
  wander_ ^= wander_ << 5;
  const float unit = static_cast<float>(wander_) / 4294967296.0f;  // [0, 1)
  // Maps the unit value to a range centred on 0: 0.75 with an amount of 0.08 gives +0.04, and 0.25
  // gives -0.04.
  return (unit * 2.0f - 1.0f) * amount;
}

void SoundCuePlayer::event(std::string_view name, std::span<const platform::TraceField> fields) {
  for (std::size_t i = 0; i < std::size(kCues); ++i) {
    const SoundCue& cue = kCues[i];
    if (cue.event != name) {
      continue;
    }
    platform::SoundId sound = resolved_[i].sound;
    if (!cue.choice.empty()) {
      const platform::TraceField* choice = findField(fields, cue.choice);
      // An event that lacks the choice field falls back to the good sound.
      if (choice != nullptr && wentBadly(cue, *choice)) {
        sound = resolved_[i].otherwise;
      }
    }
    float pitch = 1.0f + spread(cue.pitchSpread);
    if (!cue.pitchField.empty()) {
      const platform::TraceField* step = findField(fields, cue.pitchField);
      if (step != nullptr && step->kind == platform::TraceField::Kind::Int) {
        // Adds to the spread already applied: `moneyStep` with step 3 gives 1 + 3 * 0.12 = 1.36. A
        // missing field, or one that is not an integer, leaves the pitch alone.
        pitch += cue.pitchRise * static_cast<float>(step->i);
      }
    }
    audio_.play(sound, cue.volume, pitch);
    // The switch is read from the store each time, so a change takes effect at the next event, and
    // only rows that rumble cause a read. The sound and music switches are not checked here,
    // because settings::apply passes them to the audio itself.
    if (cue.rumble > 0.0f && rumble_.available() && settings::isOn(store_, settings::kVibration)) {
      rumble_.play(cue.rumble, cue.rumbleSeconds);
    }
    return;
  }
}

}  // namespace game
