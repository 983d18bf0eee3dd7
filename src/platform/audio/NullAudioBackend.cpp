/*
 * Models each voice as a countdown: start sets the seconds left from the sound's length and pitch,
 * advance takes the passed time off, and playing asks whether any is left. A sound needs a length
 * from upload or keepLength before it is started. Starts are also counted per sound and written to
 * a ring of recent ones.
 */
#include "platform/audio/NullAudioBackend.h"

#include <algorithm>

#include "platform/core/Assert.h"

namespace platform {

NullAudioBackend::NullAudioBackend(int voices) : voices_(static_cast<std::size_t>(voices)) {}

void NullAudioBackend::upload(int sound, const Pcm& pcm) {
  keepLength(sound, pcm.seconds());
}

void NullAudioBackend::keepLength(int sound, double seconds) {
  SR_ASSERT(sound >= 0, "sounds are numbered from 0");
  // Sounds made on other threads arrive in the order they are done.
  const auto index = static_cast<std::size_t>(sound);
  // If sound 2 comes first, both vectors grow to 3 entries, and sounds 0 and 1 have length 0 until
  // theirs arrive.
  if (index >= lengths_.size()) {
    lengths_.resize(index + 1, 0.0);
    starts_.resize(index + 1, 0);
  }
  lengths_[index] = seconds;
}

double NullAudioBackend::lengthOf(int sound) const noexcept {
  return sound >= 0 && sound < static_cast<int>(lengths_.size())
             ? lengths_[static_cast<std::size_t>(sound)]
             : 0.0;
}

void NullAudioBackend::start(int voice, int sound, float gain, float pitch, bool loop) {
  SR_ASSERT(voice >= 0 && voice < voiceCount(), "no such voice");
  SR_ASSERT(sound >= 0 && sound < static_cast<int>(lengths_.size()), "no such sound");
  Voice& v = voices_[static_cast<std::size_t>(voice)];
  v.sound = sound;
  // A 3 second sound at pitch 1.5 lasts 2 seconds; the floor of 0.01 keeps a zero pitch from
  // dividing by zero.
  v.left = lengths_[static_cast<std::size_t>(sound)] / static_cast<double>(std::max(pitch, 0.01f));
  v.gain = gain;
  v.loop = loop;
  ++starts_[static_cast<std::size_t>(sound)];
  // The 65th start finds total_ at 64 and overwrites slot 0, the oldest.
  recent_[static_cast<std::size_t>(total_ % kKeptStarts)] = {voice, sound, gain, pitch, loop};
  ++total_;
}

void NullAudioBackend::stop(int voice) {
  voices_[static_cast<std::size_t>(voice)] = Voice{};
}

void NullAudioBackend::setGain(int voice, float gain) {
  voices_[static_cast<std::size_t>(voice)].gain = gain;
}

bool NullAudioBackend::playing(int voice) const {
  const Voice& v = voices_[static_cast<std::size_t>(voice)];
  // A sound of length 0 never counts as playing unless it loops.
  return v.sound >= 0 && (v.loop || v.left > 0.0);
}

void NullAudioBackend::advance(double seconds) {
  if (paused_) {
    return;
  }
  for (Voice& v : voices_) {
    if (v.sound >= 0 && !v.loop) {
      v.left -= seconds;
      if (v.left <= 0.0) {
        v = Voice{};
      }
    }
  }
}

int NullAudioBackend::starts(int sound) const noexcept {
  return sound >= 0 && sound < static_cast<int>(starts_.size())
             ? starts_[static_cast<std::size_t>(sound)]
             : 0;
}

std::vector<NullAudioBackend::Start> NullAudioBackend::recentStarts() const {
  std::vector<Start> out;
  const int kept = std::min(total_, kKeptStarts);
  // After 70 starts this runs from 6 to 69, reading slots 6 to 63 and then 0 to 5.
  for (int i = total_ - kept; i < total_; ++i) {
    out.push_back(recent_[static_cast<std::size_t>(i % kKeptStarts)]);
  }
  return out;
}

int NullAudioBackend::soundOn(int voice) const noexcept {
  return playing(voice) ? voices_[static_cast<std::size_t>(voice)].sound : -1;
}

float NullAudioBackend::gainOf(int voice) const noexcept {
  return voices_[static_cast<std::size_t>(voice)].gain;
}

}  // namespace platform
