#include "platform/audio/OpenAlBackend.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <cstdlib>

#include "platform/audio/AlsaMessages.h"
#include "platform/core/Report.h"
#include "platform/core/SharedLibrary.h"

namespace platform {

namespace {

#if !defined(__EMSCRIPTEN__)
// OpenAL is opened at run time, by the runs that play sound: a headless run
// never loads it, nor the sound servers' libraries it pulls in. Each function
// keeps its own name here, a pointer that `openLibrary` fills, which the calls
// below reach before OpenAL's own declarations. The browser build links
// emscripten's OpenAL directly.
#define SR_AL_FUNCTIONS(X)                          \
  X(LPALBUFFERDATA, alBufferData)                   \
  X(LPALDELETEBUFFERS, alDeleteBuffers)             \
  X(LPALDELETESOURCES, alDeleteSources)             \
  X(LPALGENBUFFERS, alGenBuffers)                   \
  X(LPALGENSOURCES, alGenSources)                   \
  X(LPALGETERROR, alGetError)                       \
  X(LPALGETSOURCEI, alGetSourcei)                   \
  X(LPALGETSTRING, alGetString)                     \
  X(LPALSOURCE3F, alSource3f)                       \
  X(LPALSOURCEPAUSEV, alSourcePausev)               \
  X(LPALSOURCEPLAY, alSourcePlay)                   \
  X(LPALSOURCEPLAYV, alSourcePlayv)                 \
  X(LPALSOURCESTOP, alSourceStop)                   \
  X(LPALSOURCESTOPV, alSourceStopv)                 \
  X(LPALSOURCEF, alSourcef)                         \
  X(LPALSOURCEI, alSourcei)                         \
  X(LPALCCLOSEDEVICE, alcCloseDevice)               \
  X(LPALCCREATECONTEXT, alcCreateContext)           \
  X(LPALCDESTROYCONTEXT, alcDestroyContext)         \
  X(LPALCGETSTRING, alcGetString)                   \
  X(LPALCMAKECONTEXTCURRENT, alcMakeContextCurrent) \
  X(LPALCOPENDEVICE, alcOpenDevice)

#define SR_AL_POINTER(type, name) type name = nullptr;
SR_AL_FUNCTIONS(SR_AL_POINTER)
#undef SR_AL_POINTER

/// The reason OpenAL cannot be used, or empty when it can.
std::string openOnce() {
  std::string error;
  const SharedLibrary library = SharedLibrary::open("libopenal.so.1", error);
  if (!library) {
    return "OpenAL is not installed (" + error + ")";
  }
  std::string missing;
#define SR_AL_BIND(type, name) library.bind(name, #name, missing);
  SR_AL_FUNCTIONS(SR_AL_BIND)
#undef SR_AL_BIND
  return missing.empty() ? std::string() : "the installed OpenAL lacks " + missing;
}
#endif

/// Opens OpenAL's library once; false with the reason when it cannot be used.
bool openLibrary(std::string& error) {
#if defined(__EMSCRIPTEN__)
  static_cast<void>(error);
  return true;
#else
  static const std::string failure = openOnce();
  error = failure;
  return failure.empty();
#endif
}

}  // namespace

struct OpenAlBackend::Handles {
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
};

std::unique_ptr<OpenAlBackend> OpenAlBackend::open(int voices, std::string& error) {
  // OpenAL Soft writes its own lines about every device it tries; the game
  // says what matters once. A log level the player set is kept.
  setenv("ALSOFT_LOGLEVEL", "0", 0);
  if (!openLibrary(error)) {
    return nullptr;
  }
  auto handles = std::make_unique<Handles>();
  {
    // ALSA's lines about the devices it tried are kept from the terminal;
    // when none opens, the latest of them says why, in the game's message.
    const AlsaMessages alsa;
    handles->device = alcOpenDevice(nullptr);
    if (handles->device == nullptr) {
      const std::string why = alsa.last();
      error = "no sound device could be opened" + (why.empty() ? "" : " (ALSA: " + why + ")");
      return nullptr;
    }
  }
  handles->context = alcCreateContext(handles->device, nullptr);
  if (handles->context == nullptr || alcMakeContextCurrent(handles->context) == ALC_FALSE) {
    error = "the sound device gives no context";
    if (handles->context != nullptr) {
      alcDestroyContext(handles->context);
    }
    alcCloseDevice(handles->device);
    return nullptr;
  }
  std::unique_ptr<OpenAlBackend> backend(new OpenAlBackend(std::move(handles)));
  const ALCchar* name = alcGetString(backend->handles_->device, ALC_DEVICE_SPECIFIER);
  backend->deviceName_ = name != nullptr ? name : "";
  // A device may have fewer sources than asked for: take what it gives.
  alGetError();
  for (int i = 0; i < voices; ++i) {
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) {
      break;
    }
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
    backend->sources_.push_back(source);
  }
  if (backend->sources_.size() < 2) {
    error = "the sound device gives too few voices";
    return nullptr;
  }
  return backend;
}

OpenAlBackend::OpenAlBackend(std::unique_ptr<Handles> handles) : handles_(std::move(handles)) {}

OpenAlBackend::~OpenAlBackend() {
  if (!sources_.empty()) {
    alSourceStopv(static_cast<ALsizei>(sources_.size()), sources_.data());
    alDeleteSources(static_cast<ALsizei>(sources_.size()), sources_.data());
  }
  if (!buffers_.empty()) {
    alDeleteBuffers(static_cast<ALsizei>(buffers_.size()), buffers_.data());
  }
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(handles_->context);
  alcCloseDevice(handles_->device);
}

void OpenAlBackend::check(const char* what) {
  const ALenum code = alGetError();
  if (code != AL_NO_ERROR && !reported_) {
    reported_ = true;
    const ALchar* text = alGetString(code);
    report(std::string("sound: ") + what + " failed (" +
           (text != nullptr ? text : "unknown error") + "); some sounds may be missing");
  }
}

void OpenAlBackend::upload(int sound, const Pcm& pcm) {
  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  alBufferData(buffer, AL_FORMAT_MONO16, pcm.samples.data(),
               static_cast<ALsizei>(pcm.samples.size() * sizeof(std::int16_t)),
               static_cast<ALsizei>(pcm.sampleRate));
  check("keeping a sound");
  // Sounds are numbered in upload order; a failed one keeps its place, silent.
  if (static_cast<std::size_t>(sound) >= buffers_.size()) {
    buffers_.resize(static_cast<std::size_t>(sound) + 1, 0);
  }
  buffers_[static_cast<std::size_t>(sound)] = buffer;
}

void OpenAlBackend::start(int voice, int sound, float gain, float pitch, bool loop) {
  const ALuint source = sources_[static_cast<std::size_t>(voice)];
  alSourceStop(source);
  alSourcei(source, AL_BUFFER, static_cast<ALint>(buffers_[static_cast<std::size_t>(sound)]));
  alSourcef(source, AL_GAIN, gain);
  alSourcef(source, AL_PITCH, pitch);
  alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
  alSourcePlay(source);
  check("playing a sound");
}

void OpenAlBackend::stop(int voice) {
  const ALuint source = sources_[static_cast<std::size_t>(voice)];
  alSourceStop(source);
  alSourcei(source, AL_BUFFER, 0);
  std::erase(held_, source);
  check("stopping a sound");
}

void OpenAlBackend::setGain(int voice, float gain) {
  alSourcef(sources_[static_cast<std::size_t>(voice)], AL_GAIN, gain);
}

bool OpenAlBackend::playing(int voice) const {
  ALint state = AL_STOPPED;
  alGetSourcei(sources_[static_cast<std::size_t>(voice)], AL_SOURCE_STATE, &state);
  return state == AL_PLAYING || state == AL_PAUSED;
}

void OpenAlBackend::setPaused(bool paused) {
  if (paused) {
    held_.clear();
    for (const ALuint source : sources_) {
      ALint state = AL_STOPPED;
      alGetSourcei(source, AL_SOURCE_STATE, &state);
      if (state == AL_PLAYING) {
        held_.push_back(source);
      }
    }
    if (!held_.empty()) {
      alSourcePausev(static_cast<ALsizei>(held_.size()), held_.data());
    }
  } else if (!held_.empty()) {
    alSourcePlayv(static_cast<ALsizei>(held_.size()), held_.data());
    held_.clear();
  }
  check(paused ? "pausing the sound" : "resuming the sound");
}

}  // namespace platform
