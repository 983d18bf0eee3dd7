#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace platform {

/// Voices on the system's sound device through plain OpenAL 1.1 (OpenAL Soft
/// on the desktop, the browser toolchain's own OpenAL over Web Audio), with
/// no extensions: one source per voice, one buffer per sound, every source
/// beside the listener (no distance, no panning).
///
/// Checklist: mono 16-bit buffers; gain, pitch and looping per start; pause
/// holds the playing sources and plays them on; an AL error is reported once
/// and the call does nothing more.
class OpenAlBackend final : public AudioBackend {
 public:
  /// Opens the default device with up to `voices` sources; null with the
  /// reason in `error` when there is no device or it gives no sources.
  static std::unique_ptr<OpenAlBackend> open(int voices, std::string& error);
  ~OpenAlBackend() override;
  OpenAlBackend(const OpenAlBackend&) = delete;
  OpenAlBackend& operator=(const OpenAlBackend&) = delete;

  [[nodiscard]] int voiceCount() const noexcept override {
    return static_cast<int>(sources_.size());
  }
  void upload(int sound, const Pcm& pcm) override;
  void start(int voice, int sound, float gain, float pitch, bool loop) override;
  void stop(int voice) override;
  void setGain(int voice, float gain) override;
  [[nodiscard]] bool playing(int voice) const override;
  void setPaused(bool paused) override;

  /// The device's name as OpenAL gives it.
  [[nodiscard]] const std::string& deviceName() const noexcept { return deviceName_; }

 private:
  struct Handles;
  explicit OpenAlBackend(std::unique_ptr<Handles> handles);
  void check(const char* what);

  std::unique_ptr<Handles> handles_;
  std::vector<unsigned> sources_;
  std::vector<unsigned> buffers_;
  std::vector<unsigned> held_;  // sources paused by setPaused(true)
  std::string deviceName_;
  bool reported_ = false;
};

}  // namespace platform
