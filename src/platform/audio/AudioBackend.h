#pragma once

#include "platform/audio/Pcm.h"

namespace platform {

/// What sits under the game's audio: a fixed set of voices that each play one
/// sound at a time, and the sounds uploaded once at start. `Audio` is the only
/// caller; it decides which voice plays what.
///
/// Voices and sounds are numbered from 0. A backend never fails a call: one
/// that lost its device plays nothing and says so once.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;

  /// How many sounds can play at once.
  [[nodiscard]] virtual int voiceCount() const noexcept = 0;
  /// Keeps `pcm` as sound number `sound` (the next number; sounds are never removed).
  virtual void upload(int sound, const Pcm& pcm) = 0;
  /// Whether the backend plays samples. One that only keeps time (headless
  /// runs, tests) says no and is given each sound's length instead, so that
  /// no sound has to be made for it.
  [[nodiscard]] virtual bool playsSamples() const noexcept { return true; }
  /// Keeps sound number `sound` as `seconds` of silence; only called when
  /// `playsSamples` says no.
  virtual void keepLength(int sound, double seconds) {
    static_cast<void>(sound);
    static_cast<void>(seconds);
  }
  /// Plays `sound` on `voice` from its start, cutting whatever the voice played.
  /// `gain` 0 to 1; `pitch` 1 is the sound's own (0.5 an octave down, and twice as long).
  virtual void start(int voice, int sound, float gain, float pitch, bool loop) = 0;
  virtual void stop(int voice) = 0;
  virtual void setGain(int voice, float gain) = 0;
  /// Whether the voice still plays (a paused voice counts as playing).
  [[nodiscard]] virtual bool playing(int voice) const = 0;
  /// Holds every voice where it is, or lets the held ones go on.
  virtual void setPaused(bool paused) = 0;
  /// Wall time passed since the last call, in seconds; only a backend without
  /// a device of its own needs it.
  virtual void advance(double seconds) { static_cast<void>(seconds); }
};

}  // namespace platform
