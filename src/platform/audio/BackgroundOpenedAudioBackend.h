#pragma once

#include <future>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/NullAudioBackend.h"

namespace platform {

/// A backend whose device is opened elsewhere, on a thread of its own, and
/// handed over when it is ready, so that nobody waits for it: opening a sound
/// device loads the sound servers' libraries and asks each server in turn,
/// tens of milliseconds on a desktop and more on a phone.
///
/// Until the device is there, a null device keeps time in its place (a voice
/// plays for its sound's length, a pause holds it), and what the device will
/// need is kept for it: every sound uploaded, the pause, and the looping
/// voices (the music) with their gain and pitch. The first frame (`advance`)
/// after the device is ready hands all of that to it, so the game ends up in
/// the same state whether the device came before, amid or after its calls. An
/// effect started before the device came is not heard: played late it would
/// no longer go with what made it.
///
/// No device (null, or a promise dropped unkept) leaves the null device for
/// good: the game plays on silently, and the reason that came with it is
/// reported, from the game's thread.
class BackgroundOpenedAudioBackend final : public AudioBackend {
 public:
  /// What the opening hands over: the device, or null and why.
  struct Opened {
    std::unique_ptr<AudioBackend> device;
    std::string failure;
  };

  /// `voices` must be what the opened device will have.
  BackgroundOpenedAudioBackend(int voices, std::future<Opened> device);

  [[nodiscard]] int voiceCount() const noexcept override { return voices_; }
  void upload(int sound, const Pcm& pcm) override;
  void start(int voice, int sound, float gain, float pitch, bool loop) override;
  void stop(int voice) override;
  void setGain(int voice, float gain) override;
  [[nodiscard]] bool playing(int voice) const override;
  void setPaused(bool paused) override;
  void advance(double seconds) override;

  /// Whether the device (or the null device, when none came) has taken over.
  [[nodiscard]] bool opened() const noexcept { return device_ != nullptr; }
  /// Waits for the device and lets it take over.
  void waitForDevice();

 private:
  /// What a looping voice was last asked to play, for the device to play on.
  struct Loop {
    int sound = -1;
    float gain = 1.0f;
    float pitch = 1.0f;
  };

  void takeOver();
  [[nodiscard]] AudioBackend& current() noexcept;

  int voices_;
  std::future<Opened> coming_;
  std::unique_ptr<AudioBackend> device_;  // set on taking over
  std::unique_ptr<NullAudioBackend> standIn_;
  /// Every sound uploaded before the device took over, in upload order.
  std::vector<std::pair<int, Pcm>> kept_;
  std::vector<Loop> loops_;  // per voice; sound -1 when it does not loop
  bool paused_ = false;
};

}  // namespace platform
