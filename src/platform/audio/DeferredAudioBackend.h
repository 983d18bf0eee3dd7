#pragma once

#include <functional>
#include <memory>

#include "platform/audio/AudioBackend.h"

namespace platform {

/// A backend whose device is opened when a sound first needs it (the first
/// upload or start), not when the game starts: in a browser, making the Web
/// Audio context and its voices costs a good part of a frame, and the first
/// frame need not wait for it when its sounds are made later. Until then the
/// voices are silent, stops and gains have nothing to act on, and a pause is
/// kept for the device to take when it opens.
///
/// An opener that fails (returns null) leaves the null device in its place:
/// the game plays on silently, as with a backend that lost its device.
class DeferredAudioBackend final : public AudioBackend {
 public:
  using Opener = std::function<std::unique_ptr<AudioBackend>()>;

  /// `voices` must be what the opened device will have.
  DeferredAudioBackend(int voices, Opener open);

  [[nodiscard]] int voiceCount() const noexcept override { return voices_; }
  void upload(int sound, const Pcm& pcm) override;
  void start(int voice, int sound, float gain, float pitch, bool loop) override;
  void stop(int voice) override;
  void setGain(int voice, float gain) override;
  [[nodiscard]] bool playing(int voice) const override;
  void setPaused(bool paused) override;
  void advance(double seconds) override;

  /// Whether the device has been opened (or its opening tried).
  [[nodiscard]] bool opened() const noexcept { return device_ != nullptr; }

 private:
  AudioBackend& device();

  int voices_;
  Opener open_;
  std::unique_ptr<AudioBackend> device_;
  bool paused_ = false;
};

}  // namespace platform
