/*
 * Fills the table of SDL function pointers from the shared library, once per process. The define
 * keeps the header from redirecting SDL's names, which the binding macro needs as plain member
 * names.
 */
#define SR_SDL_OPENS_ITSELF
#include "platform/render/gl/Sdl.h"

#include "platform/core/SharedLibrary.h"

namespace platform::sdl {

Functions functions;

namespace {

/// The reason SDL could not be opened, or empty when it was.
std::string openOnce() {
  std::string error;
  const SharedLibrary library = SharedLibrary::open("libSDL2-2.0.so.0", error);
  if (!library) {
    return "SDL2 is not installed (" + error + ")";
  }
  Functions found;
  std::string missing;
#define SR_SDL_BIND(name) library.bind(found.name, #name, missing);
  SR_SDL_FUNCTIONS(SR_SDL_BIND)
#undef SR_SDL_BIND
  if (!missing.empty()) {
    return "the installed SDL2 is too old: it lacks " + missing;
  }
  // Copied only when every function was found, so the shared table is never half filled.
  functions = found;
  return {};
}

}  // namespace

bool open(std::string& error) {
  static const std::string failure = openOnce();
  error = failure;
  return failure.empty();
}

}  // namespace platform::sdl
