#pragma once

#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace platform {

/// Names one sound of an `Audio`; the default names none (playing it does nothing).
struct SoundId {
  std::int32_t index = -1;

  [[nodiscard]] explicit operator bool() const noexcept { return index >= 0; }
  friend bool operator==(SoundId, SoundId) = default;
};

/// How an effect shares the voices with others.
struct EffectLimits {
  /// At most this many of the same effect at once; another start cuts the oldest.
  int voices = 4;
  /// A start sooner than this after the last one of the same effect is
  /// dropped, in seconds: a squad of forty firing together is one shot.
  double minGap = 0.0;
  /// When every voice plays, a start takes the voice of the oldest effect of
  /// the same or a lower priority; with none, the start is dropped.
  int priority = 0;
};

/// The game's sound: effects played and forgotten, with their own volume and
/// pitch, and one looping music track, over a backend's fixed voices (one for
/// the music, the rest for effects).
///
/// Sounds are added once at start (that allocates); playing never allocates.
/// Effects and music can be switched off each on its own (what the player's
/// settings say); pausing holds everything, as when the game leaves the
/// screen. Main thread only; `update` once a frame with the wall time passed.
class Audio {
 public:
  /// A backend with at least two voices.
  explicit Audio(std::unique_ptr<AudioBackend> backend);
  Audio(const Audio&) = delete;
  Audio& operator=(const Audio&) = delete;

  /// Keeps a sound under `name`; a name given twice keeps the first.
  SoundId add(std::string name, const Pcm& pcm, EffectLimits limits = {});
  /// When a sound that is costly to make is made.
  enum class Making : std::uint8_t {
    Now,
    /// On a thread of its own, so that the start does not wait for it; the
    /// sound plays from the first `update` after it is made (a start asked
    /// for before is dropped; music asked for starts then). Builds without
    /// threads (the browser's) make it at once.
    InBackground,
  };

  /// The same for a sound that is costly to make (synthesised): `make` runs
  /// only when the backend plays samples; one that only keeps time takes
  /// `seconds`, which must be the length of what `make` returns. `make` may
  /// run on another thread: it must touch nothing but what it makes.
  SoundId add(std::string name, double seconds, std::function<Pcm()> make, EffectLimits limits = {},
              Making when = Making::Now);
  /// Waits until every sound made in the background is made and kept.
  void finishMaking();
  /// From now on a costly sound's samples are made neither at once nor on a
  /// thread but from the third update on, one sound an update in the order
  /// added, or when it is first played, whichever comes first; music asked
  /// for meanwhile starts once made. For a start without threads that must
  /// draw its first frame quickly, where nothing is heard before the first
  /// touch anyway (the browser).
  void makeSamplesAfterStart() noexcept { later_ = true; }
  /// Sounds added whose samples wait to be made after the start.
  [[nodiscard]] std::size_t soundsToMake() const noexcept { return toMake_; }
  [[nodiscard]] SoundId find(std::string_view name) const noexcept;
  [[nodiscard]] const std::string& nameOf(SoundId sound) const;

  /// Plays an effect once. `volume` 0 to 1; `pitch` 1 is the sound's own.
  /// Dropped when effects are off, the audio is paused or the limits say so.
  void play(SoundId sound, float volume = 1.0f, float pitch = 1.0f);
  /// Loops `track` on the music voice from its start (a track already playing
  /// goes on). Silent while music is off, and starts again when it is on.
  void playMusic(SoundId track, float volume = 1.0f);
  void stopMusic();

  void setEffectsOn(bool on);
  void setMusicOn(bool on);
  [[nodiscard]] bool effectsOn() const noexcept { return effectsOn_; }
  [[nodiscard]] bool musicOn() const noexcept { return musicOn_; }
  /// Holds every sound where it is; unpausing lets them go on.
  void setPaused(bool paused);
  [[nodiscard]] bool paused() const noexcept { return paused_; }

  /// Wall time passed since the last update, in seconds.
  void update(double seconds);

  [[nodiscard]] AudioBackend& backend() noexcept { return *backend_; }
  /// The music voice's sound, or none.
  [[nodiscard]] SoundId music() const noexcept { return music_; }

 private:
  static constexpr int kMusicVoice = 0;

  struct Sound {
    std::string name;
    EffectLimits limits;
    double lastStart = -1.0e9;
    bool made = true;             // false while it is made in the background or waits to be
    std::function<Pcm()> make{};  ///< set while it waits to be made after the start
    double seconds = 0.0;
  };
  struct BeingMade {
    SoundId sound;
    std::future<Pcm> pcm;
  };
  struct Voice {
    SoundId sound;
    double startedAt = 0.0;
  };

  [[nodiscard]] int pickVoice(SoundId sound, const EffectLimits& limits) const;
  void startMusicVoice();
  /// Keeps the background sounds that are made; with `wait`, waits for each.
  void keepMade(bool wait);
  /// Makes and keeps a sound that waits to be made after the start.
  void makeSamples(SoundId sound);

  std::unique_ptr<AudioBackend> backend_;
  std::vector<Sound> sounds_;
  std::vector<Voice> voices_;         // what each effect voice was last given; [0] unused
  std::vector<BeingMade> beingMade_;  // waited for when the audio goes
  SoundId music_;
  float musicVolume_ = 1.0f;
  double now_ = 0.0;
  bool effectsOn_ = true;
  bool musicOn_ = true;
  bool paused_ = false;
  bool later_ = false;
  std::size_t toMake_ = 0;
  std::size_t updates_ = 0;
};

}  // namespace platform
