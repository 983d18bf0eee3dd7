/*
 * Finds one haptic device and plays rumbles on it; when open finds none, haptic_ stays null and
 * play does nothing.
 */
#include "app/SdlRumble.h"

#include "platform/render/gl/Sdl.h"

#include <algorithm>
#include <string>

namespace app {

void SdlRumble::open() {
  if (tried_) {
    return;
  }
  // Set before the attempt, so a failed one is not repeated.
  tried_ = true;
  // Without SDL there is no window either, and the host says so.
  if (std::string error; !platform::sdl::open(error) || SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) {
    return;
  }
  started_ = true;
  for (int i = 0; i < SDL_NumHaptics(); ++i) {
    SDL_Haptic* haptic = SDL_HapticOpen(i);
    if (haptic == nullptr) {
      continue;
    }
    if (SDL_HapticRumbleSupported(haptic) == SDL_TRUE && SDL_HapticRumbleInit(haptic) == 0) {
      haptic_ = haptic;
      break;
    }
    SDL_HapticClose(haptic);
  }
}

SdlRumble::~SdlRumble() {
  // The device has to be closed while its subsystem still runs.
  if (haptic_ != nullptr) {
    SDL_HapticClose(static_cast<SDL_Haptic*>(haptic_));
  }
  if (started_) {
    SDL_QuitSubSystem(SDL_INIT_HAPTIC);
  }
}

void SdlRumble::play(float strength, float seconds) {
  if (haptic_ != nullptr) {
    // SDL takes milliseconds: 0.25 s becomes 250, and a negative time becomes 0 before the
    // unsigned cast.
    SDL_HapticRumblePlay(static_cast<SDL_Haptic*>(haptic_), std::clamp(strength, 0.0f, 1.0f),
                         static_cast<Uint32>(std::max(seconds, 0.0f) * 1000.0f));
  }
}

}  // namespace app
