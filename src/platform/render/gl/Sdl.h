#pragma once

// SDL for the window, its host and the rumble, and only for them: include it
// instead of <SDL2/SDL.h>.
//
// SDL is opened at run time, by the runs that open a window (`sdl::open`): a
// headless run never loads it, nor the display, sound and input libraries it
// pulls in. Its functions keep their own names; each is a pointer that
// `open` fills, so a call before `open` has answered true is a fault.

#include <SDL2/SDL.h>

#include <string>

// Every SDL function the game calls. One that is not here does not link.
#define SR_SDL_FUNCTIONS(X)      \
  X(SDL_CreateWindow)            \
  X(SDL_DestroyWindow)           \
  X(SDL_GL_CreateContext)        \
  X(SDL_GL_DeleteContext)        \
  X(SDL_GL_GetDrawableSize)      \
  X(SDL_GL_GetProcAddress)       \
  X(SDL_GL_ResetAttributes)      \
  X(SDL_GL_SetAttribute)         \
  X(SDL_GL_SetSwapInterval)      \
  X(SDL_GL_SwapWindow)           \
  X(SDL_GetCurrentVideoDriver)   \
  X(SDL_GetError)                \
  X(SDL_GetPerformanceCounter)   \
  X(SDL_GetPerformanceFrequency) \
  X(SDL_GetWindowID)             \
  X(SDL_GetWindowSize)           \
  X(SDL_HapticClose)             \
  X(SDL_HapticOpen)              \
  X(SDL_HapticRumbleInit)        \
  X(SDL_HapticRumblePlay)        \
  X(SDL_HapticRumbleSupported)   \
  X(SDL_InitSubSystem)           \
  X(SDL_NumHaptics)              \
  X(SDL_PollEvent)               \
  X(SDL_QuitSubSystem)           \
  X(SDL_SetHint)                 \
  X(SDL_WaitEventTimeout)

namespace platform::sdl {

struct Functions {
#define SR_SDL_POINTER(name) decltype(&::name) name = nullptr;
  SR_SDL_FUNCTIONS(SR_SDL_POINTER)
#undef SR_SDL_POINTER
};

/// What `open` found; every call below goes through it.
extern Functions functions;

/// Opens SDL's library once, on the first call; later calls answer as that
/// one did. False, with the reason in `error`, when SDL is not installed or
/// lacks a function the game calls.
[[nodiscard]] bool open(std::string& error);

}  // namespace platform::sdl

// The calls, by their own names, through the pointers (not in Sdl.cpp, which fills them).
#if !defined(SR_SDL_OPENS_ITSELF)
#define SDL_CreateWindow ::platform::sdl::functions.SDL_CreateWindow
#define SDL_DestroyWindow ::platform::sdl::functions.SDL_DestroyWindow
#define SDL_GL_CreateContext ::platform::sdl::functions.SDL_GL_CreateContext
#define SDL_GL_DeleteContext ::platform::sdl::functions.SDL_GL_DeleteContext
#define SDL_GL_GetDrawableSize ::platform::sdl::functions.SDL_GL_GetDrawableSize
#define SDL_GL_GetProcAddress ::platform::sdl::functions.SDL_GL_GetProcAddress
#define SDL_GL_ResetAttributes ::platform::sdl::functions.SDL_GL_ResetAttributes
#define SDL_GL_SetAttribute ::platform::sdl::functions.SDL_GL_SetAttribute
#define SDL_GL_SetSwapInterval ::platform::sdl::functions.SDL_GL_SetSwapInterval
#define SDL_GL_SwapWindow ::platform::sdl::functions.SDL_GL_SwapWindow
#define SDL_GetCurrentVideoDriver ::platform::sdl::functions.SDL_GetCurrentVideoDriver
#define SDL_GetError ::platform::sdl::functions.SDL_GetError
#define SDL_GetPerformanceCounter ::platform::sdl::functions.SDL_GetPerformanceCounter
#define SDL_GetPerformanceFrequency ::platform::sdl::functions.SDL_GetPerformanceFrequency
#define SDL_GetWindowID ::platform::sdl::functions.SDL_GetWindowID
#define SDL_GetWindowSize ::platform::sdl::functions.SDL_GetWindowSize
#define SDL_HapticClose ::platform::sdl::functions.SDL_HapticClose
#define SDL_HapticOpen ::platform::sdl::functions.SDL_HapticOpen
#define SDL_HapticRumbleInit ::platform::sdl::functions.SDL_HapticRumbleInit
#define SDL_HapticRumblePlay ::platform::sdl::functions.SDL_HapticRumblePlay
#define SDL_HapticRumbleSupported ::platform::sdl::functions.SDL_HapticRumbleSupported
#define SDL_InitSubSystem ::platform::sdl::functions.SDL_InitSubSystem
#define SDL_NumHaptics ::platform::sdl::functions.SDL_NumHaptics
#define SDL_PollEvent ::platform::sdl::functions.SDL_PollEvent
#define SDL_QuitSubSystem ::platform::sdl::functions.SDL_QuitSubSystem
#define SDL_SetHint ::platform::sdl::functions.SDL_SetHint
#define SDL_WaitEventTimeout ::platform::sdl::functions.SDL_WaitEventTimeout
#endif
