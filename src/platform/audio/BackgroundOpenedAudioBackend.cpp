#include "platform/audio/BackgroundOpenedAudioBackend.h"

#include <chrono>
#include <utility>

#include "platform/core/Assert.h"
#include "platform/core/Report.h"

namespace platform {

BackgroundOpenedAudioBackend::BackgroundOpenedAudioBackend(int voices, std::future<Opened> device)
    : voices_(voices),
      coming_(std::move(device)),
      standIn_(std::make_unique<NullAudioBackend>(voices)),
      loops_(static_cast<std::size_t>(voices)) {}

void BackgroundOpenedAudioBackend::waitForDevice() {
  if (device_ == nullptr) {
    takeOver();
  }
}

void BackgroundOpenedAudioBackend::takeOver() {
  Opened opened;
  if (coming_.valid()) {
    try {
      opened = coming_.get();
    } catch (const std::future_error&) {
      // Nobody opened one: the game ended before its window did.
    }
  }
  if (opened.device == nullptr) {
    // No device: the stand-in, which has seen every call, goes on keeping time.
    device_ = std::move(standIn_);
    if (!opened.failure.empty()) {
      report(opened.failure);
    }
    return;
  }
  SR_ASSERT(opened.device->voiceCount() == voices_, "the opened device has the voices it was told");
  device_ = std::move(opened.device);
  // Sounds go first, since the loops started below refer to them by number.
  for (const auto& [sound, pcm] : kept_) {
    device_->upload(sound, pcm);
  }
  if (paused_) {
    device_->setPaused(true);
  }
  for (int voice = 0; voice < voices_; ++voice) {
    const Loop& loop = loops_[static_cast<std::size_t>(voice)];
    if (loop.sound >= 0 && standIn_->playing(voice)) {
      device_->start(voice, loop.sound, loop.gain, loop.pitch, true);
    }
  }
  kept_ = {};
  loops_ = {};
  standIn_.reset();
}

AudioBackend& BackgroundOpenedAudioBackend::current() noexcept {
  return device_ != nullptr ? *device_ : *standIn_;
}

void BackgroundOpenedAudioBackend::upload(int sound, const Pcm& pcm) {
  if (device_ == nullptr) {
    // A copy, as the caller's samples need not live until the device comes.
    kept_.push_back({sound, pcm});
  }
  current().upload(sound, pcm);
}

void BackgroundOpenedAudioBackend::start(int voice, int sound, float gain, float pitch, bool loop) {
  if (device_ == nullptr) {
    // A one-shot start clears the note, or takeOver would bring back the loop it cut.
    loops_[static_cast<std::size_t>(voice)] = loop ? Loop{sound, gain, pitch} : Loop{};
  }
  current().start(voice, sound, gain, pitch, loop);
}

void BackgroundOpenedAudioBackend::stop(int voice) {
  // A stopped voice stops playing on the stand-in, which takeOver asks.
  current().stop(voice);
}

void BackgroundOpenedAudioBackend::setGain(int voice, float gain) {
  if (device_ == nullptr) {
    loops_[static_cast<std::size_t>(voice)].gain = gain;
  }
  current().setGain(voice, gain);
}

bool BackgroundOpenedAudioBackend::playing(int voice) const {
  return device_ != nullptr ? device_->playing(voice) : standIn_->playing(voice);
}

void BackgroundOpenedAudioBackend::setPaused(bool paused) {
  paused_ = paused;
  current().setPaused(paused);
}

void BackgroundOpenedAudioBackend::advance(double seconds) {
  current().advance(seconds);
  // Once a frame: whether the device is there.
  if (device_ == nullptr && coming_.valid() &&
      coming_.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
    // Not reached again afterwards: get leaves coming_ invalid, and wait_for must not be called on
    // such a future.
    takeOver();
  }
}

}  // namespace platform
