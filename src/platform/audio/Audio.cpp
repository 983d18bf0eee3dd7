/*
 * Shares a backend's fixed voices among effects and one looping track, and sees that a sound has
 * its samples before it is started. A sound's number is its place in sounds_ and also its number
 * in the backend, so the two must stay in step. Samples arrive at once, from a background task
 * collected by keepMade, or through makeSamples on first play or in update. The wanted track stays
 * in music_, so that startMusicVoice can be tried again when a pause, a switch or missing samples
 * held it back.
 */
#include "platform/audio/Audio.h"

#include <algorithm>
#include <chrono>

#include "platform/core/Assert.h"

namespace platform {

Audio::Audio(std::unique_ptr<AudioBackend> backend)
    : backend_(std::move(backend)),
      voices_(static_cast<std::size_t>(backend_ != nullptr ? backend_->voiceCount() : 0)) {
  SR_ASSERT(backend_ != nullptr && backend_->voiceCount() >= 2,
            "audio needs a music voice and at least one effect voice");
}

SoundId Audio::add(std::string name, const Pcm& pcm, EffectLimits limits) {
  if (const SoundId known = find(name)) {
    return known;
  }
  const SoundId id{static_cast<std::int32_t>(sounds_.size())};
  backend_->upload(id.index, pcm);
  sounds_.push_back({std::move(name), limits});
  return id;
}

SoundId Audio::add(std::string name, double seconds, std::function<Pcm()> make, EffectLimits limits,
                   Making when) {
  if (const SoundId known = find(name)) {
    return known;
  }
  const SoundId id{static_cast<std::int32_t>(sounds_.size())};
  sounds_.push_back({std::move(name), limits});
  // The entry keeps made as true here, so a backend that only keeps time can start the sound
  // without make ever running.
  if (!backend_->playsSamples()) {
    backend_->keepLength(id.index, seconds);
    return id;
  }
  if (later_) {
    Sound& sound = sounds_.back();
    sound.made = false;
    sound.make = std::move(make);
    sound.seconds = seconds;
    ++toMake_;
    return id;
  }
#if !defined(__EMSCRIPTEN__)
  if (when == Making::InBackground) {
    sounds_.back().made = false;
    // The task works only on what it captured, since sounds_ may reallocate while it runs; the
    // upload is left to keepMade on the caller's thread.
    beingMade_.push_back({id, std::async(std::launch::async, [make = std::move(make), seconds] {
                            Pcm pcm = make();
                            SR_ASSERT(pcm.seconds() == seconds,
                                      "a sound is as long as it was said to be");
                            return pcm;
                          })});
    return id;
  }
#else
  static_cast<void>(when);
#endif
  const Pcm pcm = make();
  SR_ASSERT(pcm.seconds() == seconds, "a sound is as long as it was said to be");
  backend_->upload(id.index, pcm);
  return id;
}

void Audio::keepMade(bool wait) {
  std::erase_if(beingMade_, [&](BeingMade& being) {
    if (!wait && being.pcm.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
      return false;
    }
    backend_->upload(being.sound.index, being.pcm.get());
    // Set before the music check, because startMusicVoice refuses a sound that is not made.
    sounds_[static_cast<std::size_t>(being.sound.index)].made = true;
    // Music asked for while it was being made starts now.
    if (being.sound == music_ && !backend_->playing(kMusicVoice)) {
      startMusicVoice();
    }
    return true;
  });
}

void Audio::finishMaking() {
  keepMade(true);
}

void Audio::makeSamples(SoundId sound) {
  Sound& entry = sounds_[static_cast<std::size_t>(sound.index)];
  if (!entry.make) {
    return;
  }
  const Pcm pcm = entry.make();
  SR_ASSERT(pcm.seconds() == entry.seconds, "a sound is as long as it was said to be");
  backend_->upload(sound.index, pcm);
  // An empty make marks the sound as done, so toMake_ goes down once per sound and the search in
  // update passes over it.
  entry.make = nullptr;
  entry.made = true;
  --toMake_;
  // Music asked for while it waited starts now.
  if (sound == music_ && !backend_->playing(kMusicVoice)) {
    startMusicVoice();
  }
}

SoundId Audio::find(std::string_view name) const noexcept {
  for (std::size_t i = 0; i < sounds_.size(); ++i) {
    if (sounds_[i].name == name) {
      return SoundId{static_cast<std::int32_t>(i)};
    }
  }
  return {};
}

const std::string& Audio::nameOf(SoundId sound) const {
  static const std::string none;
  return sound && sound.index < static_cast<std::int32_t>(sounds_.size())
             ? sounds_[static_cast<std::size_t>(sound.index)].name
             : none;
}

// A sound at its own limit replaces its oldest voice even when others are idle: with a limit of 2
// and starts at 4.0 on voice 3 and 5.0 on voice 1, voice 3 is returned. Otherwise the first idle
// voice wins, then the oldest stealable one, and -1 means the start is dropped.
int Audio::pickVoice(SoundId sound, const EffectLimits& limits) const {
  int idle = -1;
  int same = 0;
  int oldestSame = -1;
  int oldestStealable = -1;
  for (int v = kMusicVoice + 1; v < static_cast<int>(voices_.size()); ++v) {
    if (!backend_->playing(v)) {
      if (idle < 0) {
        idle = v;
      }
      continue;
    }
    const Voice& voice = voices_[static_cast<std::size_t>(v)];
    if (voice.sound == sound) {
      ++same;
      if (oldestSame < 0 ||
          voice.startedAt < voices_[static_cast<std::size_t>(oldestSame)].startedAt) {
        oldestSame = v;
      }
    }
    const int priority = sounds_[static_cast<std::size_t>(voice.sound.index)].limits.priority;
    // For a start of priority 1 against voices of priority 2, 1 and 0 begun at 1.0, 2.0 and 3.0,
    // the one begun at 2.0 is chosen; the older one outranks the new start.
    if (priority <= limits.priority &&
        (oldestStealable < 0 ||
         voice.startedAt < voices_[static_cast<std::size_t>(oldestStealable)].startedAt)) {
      oldestStealable = v;
    }
  }
  if (same >= limits.voices) {
    return oldestSame;
  }
  return idle >= 0 ? idle : oldestStealable;
}

void Audio::play(SoundId sound, float volume, float pitch) {
  if (!sound || sound.index >= static_cast<std::int32_t>(sounds_.size()) || !effectsOn_ ||
      paused_) {
    return;
  }
  makeSamples(sound);
  Sound& entry = sounds_[static_cast<std::size_t>(sound.index)];
  // now_ moves only in update, so a second start in the same frame comes 0 seconds after the first
  // and is dropped by any minGap above 0.
  if (!entry.made || now_ - entry.lastStart < entry.limits.minGap) {
    return;
  }
  const int voice = pickVoice(sound, entry.limits);
  if (voice < 0) {
    return;
  }
  // Noted only once a voice is found, so dropped starts do not stretch the gap.
  entry.lastStart = now_;
  voices_[static_cast<std::size_t>(voice)] = {sound, now_};
  backend_->start(voice, sound.index, std::clamp(volume, 0.0f, 1.0f),
                  std::clamp(pitch, 0.25f, 4.0f), false);
}

void Audio::playMusic(SoundId track, float volume) {
  if (!track || track.index >= static_cast<std::int32_t>(sounds_.size())) {
    return;
  }
  const bool same = track == music_ && backend_->playing(kMusicVoice);
  music_ = track;
  musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
  if (same) {
    backend_->setGain(kMusicVoice, musicVolume_);
    return;
  }
  startMusicVoice();
}

void Audio::startMusicVoice() {
  if (music_ && musicOn_ && !paused_ && sounds_[static_cast<std::size_t>(music_.index)].made) {
    backend_->start(kMusicVoice, music_.index, musicVolume_, 1.0f, true);
  }
}

void Audio::stopMusic() {
  music_ = {};
  backend_->stop(kMusicVoice);
}

void Audio::setEffectsOn(bool on) {
  effectsOn_ = on;
  if (!on) {
    for (int v = kMusicVoice + 1; v < static_cast<int>(voices_.size()); ++v) {
      backend_->stop(v);
    }
  }
}

void Audio::setMusicOn(bool on) {
  // Without this, a repeated switch-on would start the track again from its beginning.
  if (on == musicOn_) {
    return;
  }
  musicOn_ = on;
  if (on) {
    startMusicVoice();
  } else {
    backend_->stop(kMusicVoice);
  }
}

void Audio::setPaused(bool paused) {
  if (paused == paused_) {
    return;
  }
  paused_ = paused;
  backend_->setPaused(paused);
  // Music switched on while paused has not started yet.
  if (!paused && !backend_->playing(kMusicVoice)) {
    startMusicVoice();
  }
}

void Audio::update(double seconds) {
  // now_ stands still during a pause, so minGap does not run out meanwhile; the backend still gets
  // the time and deals with the pause itself.
  if (!paused_) {
    now_ += seconds;
  }
  backend_->advance(seconds);
  if (!beingMade_.empty()) {
    keepMade(false);
  }
  // From the third update: in a browser the second frame is the one that takes
  // the first to the screen, which need not wait for a sound or the device.
  if (toMake_ > 0 && updates_++ > 1) {
    // updates_ counts only while sounds wait: the test sees 0, 1, then 2, so the third such update
    // is the first to make one.
    const auto next = std::find_if(sounds_.begin(), sounds_.end(),
                                   [](const Sound& sound) { return sound.make != nullptr; });
    makeSamples(SoundId{static_cast<std::int32_t>(next - sounds_.begin())});
  }
}

}  // namespace platform
