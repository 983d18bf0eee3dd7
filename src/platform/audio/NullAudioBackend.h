#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace platform {

/// Plays nothing, but keeps time as a sound card would: a voice plays for its
/// sound's length over its pitch, held while paused, forever when looping.
/// Headless runs and tests use it; tests read what was played.
///
/// It keeps counts and the last few starts only, so a long run does not grow.
/// Sounds may be uploaded in any order (those made on other threads arrive as
/// each is done).
class NullAudioBackend final : public AudioBackend {
 public:
  /// One `start` as it was asked for.
  struct Start {
    int voice = 0;
    int sound = 0;
    float gain = 0.0f;
    float pitch = 0.0f;
    bool loop = false;
  };
  static constexpr int kKeptStarts = 64;

  explicit NullAudioBackend(int voices = 16);

  [[nodiscard]] int voiceCount() const noexcept override {
    return static_cast<int>(voices_.size());
  }
  void upload(int sound, const Pcm& pcm) override;
  [[nodiscard]] bool playsSamples() const noexcept override { return false; }
  void keepLength(int sound, double seconds) override;
  void start(int voice, int sound, float gain, float pitch, bool loop) override;
  void stop(int voice) override;
  void setGain(int voice, float gain) override;
  [[nodiscard]] bool playing(int voice) const override;
  void setPaused(bool paused) override { paused_ = paused; }
  void advance(double seconds) override;

  // What tests look at.
  [[nodiscard]] bool paused() const noexcept { return paused_; }
  /// How long `sound` plays at its own pitch, in seconds (0 before it is uploaded).
  [[nodiscard]] double lengthOf(int sound) const noexcept;
  /// How often `sound` was started.
  [[nodiscard]] int starts(int sound) const noexcept;
  [[nodiscard]] int totalStarts() const noexcept { return total_; }
  /// The latest starts, oldest first (at most kKeptStarts).
  [[nodiscard]] std::vector<Start> recentStarts() const;
  /// The sound a voice plays, -1 when it is silent.
  [[nodiscard]] int soundOn(int voice) const noexcept;
  [[nodiscard]] float gainOf(int voice) const noexcept;

 private:
  struct Voice {
    int sound = -1;
    double left = 0.0;  // seconds still to play
    float gain = 0.0f;
    bool loop = false;
  };

  std::vector<Voice> voices_;
  std::vector<double> lengths_;  // seconds of each sound at pitch 1
  std::vector<int> starts_;      // per sound
  std::array<Start, kKeptStarts> recent_{};
  int total_ = 0;
  bool paused_ = false;
};

}  // namespace platform
