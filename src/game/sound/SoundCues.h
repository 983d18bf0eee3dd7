#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/audio/Audio.h"
#include "platform/audio/Rumble.h"
#include "platform/core/Trace.h"
#include "platform/store/SettingsStore.h"

namespace game {

/// What one game event sounds like: the effect, its volume, how far its pitch
/// wanders between plays (so forty shots are not one shot forty times), and
/// the rumble that goes with it.
struct SoundCue {
  /// The event's name on the trace road ("volley").
  std::string_view event{};
  std::string_view sound{};
  float volume = 1.0f;
  /// Each play's pitch is 1 plus or minus up to this.
  float pitchSpread = 0.0f;
  /// A field of the event that tells a good turn from a bad one, which plays
  /// `otherwise`: a yes-or-no field that is false, a number below 1 (a gate's
  /// change), or a text equal to `badText` ("divide").
  std::string_view choice{};
  std::string_view otherwise{};
  std::string_view badText{};
  /// A whole-number field ("step") that raises the pitch by `pitchRise` per unit.
  std::string_view pitchField{};
  float pitchRise = 0.0f;
  /// Vibration strength (0 to 1) and length in seconds; 0 for none.
  float rumble = 0.0f;
  float rumbleSeconds = 0.0f;
};

/// Every event the game sounds, by name: a new event gets its sound by a line
/// here. A line whose event the game does not report is simply never heard.
[[nodiscard]] std::span<const SoundCue> soundCues() noexcept;

/// Hears the game's events (a listener on the trace road) and plays their
/// cues, with their rumble when the player lets the game vibrate. Sounds are
/// looked up once, at construction; hearing an event never allocates.
class SoundCuePlayer final : public platform::TraceSink {
 public:
  /// `audio` holds the game's sounds (see sounds::addAll); the three outlive this.
  SoundCuePlayer(platform::Audio& audio, const platform::SettingsStore& store,
                 platform::Rumble& rumble);

  void event(std::string_view name, std::span<const platform::TraceField> fields) override;

 private:
  static constexpr std::size_t kMaxCues = 32;
  struct Resolved {
    platform::SoundId sound;
    platform::SoundId otherwise;
  };

  [[nodiscard]] float spread(float amount) noexcept;

  platform::Audio& audio_;
  const platform::SettingsStore& store_;
  platform::Rumble& rumble_;
  std::array<Resolved, kMaxCues> resolved_{};
  std::uint32_t wander_ = 0x2545f491u;  // the pitch's own generator: never the game's
};

}  // namespace game
