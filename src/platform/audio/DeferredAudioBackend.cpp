/*
 * Puts off opening the device until upload or start calls device(), which opens it on the first
 * such call and hands back the same one later. The other calls never open it: they pass through
 * only once it exists, and before that just the pause is remembered.
 */
#include "platform/audio/DeferredAudioBackend.h"

#include <utility>

#include "platform/audio/NullAudioBackend.h"
#include "platform/core/Assert.h"

namespace platform {

DeferredAudioBackend::DeferredAudioBackend(int voices, Opener open)
    : voices_(voices), open_(std::move(open)) {}

AudioBackend& DeferredAudioBackend::device() {
  if (device_ == nullptr) {
    device_ = open_ ? open_() : nullptr;
    // Drops whatever the opener captured; it is not needed again, as device_ is never null after
    // this block.
    open_ = nullptr;
    if (device_ == nullptr) {
      device_ = std::make_unique<NullAudioBackend>(voices_);
    }
    SR_ASSERT(device_->voiceCount() == voices_, "the opened device has the voices it was told");
    if (paused_) {
      device_->setPaused(true);
    }
  }
  return *device_;
}

void DeferredAudioBackend::upload(int sound, const Pcm& pcm) {
  device().upload(sound, pcm);
}

void DeferredAudioBackend::start(int voice, int sound, float gain, float pitch, bool loop) {
  device().start(voice, sound, gain, pitch, loop);
}

void DeferredAudioBackend::stop(int voice) {
  if (device_ != nullptr) {
    device_->stop(voice);
  }
}

void DeferredAudioBackend::setGain(int voice, float gain) {
  // A gain set before the opening can be dropped, because start brings its own.
  if (device_ != nullptr) {
    device_->setGain(voice, gain);
  }
}

bool DeferredAudioBackend::playing(int voice) const {
  return device_ != nullptr && device_->playing(voice);
}

void DeferredAudioBackend::setPaused(bool paused) {
  paused_ = paused;
  if (device_ != nullptr) {
    device_->setPaused(paused);
  }
}

void DeferredAudioBackend::advance(double seconds) {
  if (device_ != nullptr) {
    device_->advance(seconds);
  }
}

}  // namespace platform
