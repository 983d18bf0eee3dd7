#include "platform/audio/AlsaMessages.h"

#if !defined(__EMSCRIPTEN__)
#include <dlfcn.h>

#include <array>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#endif

namespace platform {

#if !defined(__EMSCRIPTEN__)

namespace {

// ALSA's own types, from alsa/error.h: its library is looked up at run time
// (OpenAL Soft loads it the same way), so the game needs no ALSA headers.
using AlsaHandler = void (*)(const char* file, int line, const char* function, int error,
                             const char* format, ...);
using SetAlsaHandler = int (*)(AlsaHandler handler);

std::mutex mutex;
std::array<char, 512> latest{};

__attribute__((format(printf, 5, 6))) void keep(const char* /*file*/, int /*line*/,
                                                const char* /*function*/, int /*error*/,
                                                const char* format, ...) {
  const std::lock_guard lock(mutex);
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(latest.data(), latest.size(), format, arguments);
  va_end(arguments);
}

SetAlsaHandler findSetHandler() {
  // Never closed: ALSA keeps the handler for the life of the process.
  void* library = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
  if (library == nullptr) {
    return nullptr;
  }
  return reinterpret_cast<SetAlsaHandler>(dlsym(library, "snd_lib_error_set_handler"));
}

SetAlsaHandler setHandler() {
  static const SetAlsaHandler found = findSetHandler();
  return found;
}

}  // namespace

AlsaMessages::AlsaMessages() {
  if (const SetAlsaHandler set = setHandler(); set != nullptr) {
    {
      const std::lock_guard lock(mutex);
      latest[0] = '\0';
    }
    keeping_ = set(&keep) == 0;
  }
}

AlsaMessages::~AlsaMessages() {
  if (keeping_) {
    setHandler()(nullptr);  // ALSA's own handler again
  }
}

std::string AlsaMessages::last() const {
  const std::lock_guard lock(mutex);
  return keeping_ ? std::string(latest.data()) : std::string();
}

#else

AlsaMessages::AlsaMessages() = default;
AlsaMessages::~AlsaMessages() = default;
std::string AlsaMessages::last() const {
  return {};
}

#endif

}  // namespace platform
