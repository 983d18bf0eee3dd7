#include "app/SdlHost.h"

#include "platform/render/gl/Sdl.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <utility>

#include "app/QuitSignals.h"
#include "platform/render/gl/GlWindow.h"

namespace app {

namespace {

constexpr double kLongestFrame = 0.1;

void updateScale(platform::gl::GlWindow& window, SdlEvents& events) {
  int pointsWide = 0;
  int pointsHigh = 0;
  SDL_GetWindowSize(window.sdlWindow(), &pointsWide, &pointsHigh);
  int pixelsWide = 0;
  int pixelsHigh = 0;
  window.drawableSize(pixelsWide, pixelsHigh);
  const float scale =
      pointsWide > 0 ? static_cast<float>(pixelsWide) / static_cast<float>(pointsWide) : 1.0f;
  events.setScale(scale, pixelsWide, pixelsHigh);
}

}  // namespace

SdlHost::SdlHost() = default;
SdlHost::~SdlHost() = default;

void SdlHost::loadLibrary() {
  std::string unused;
  static_cast<void>(platform::sdl::open(unused));
}

bool SdlHost::open(int width, int height, std::string& error) {
  if (!platform::sdl::open(error)) {
    error = "cannot open a window: " + error;
    return false;
  }
  // A touch is a finger, a click is the mouse; neither pretends to be the other.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  // Asking SDL which driver it picked before any GL is loaded: without a
  // display SDL falls back to drawing offscreen, where nobody sees the game.
  bool offscreen = false;
  // Held until the window, which takes a hold of its own, has opened: let go
  // in between, the video would stop and start again, a connection to the
  // display made twice.
  const bool videoHeld = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  if (videoHeld) {
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    offscreen = driver != nullptr && std::string_view(driver) == "offscreen";
    const bool unseen = offscreen && (asked == nullptr || *asked == '\0');
    if (unseen) {
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
      error =
          "no display found (SDL would draw offscreen, where nobody sees the game); run "
          "'squadrun sim' to play headless, or set SDL_VIDEODRIVER=offscreen to draw "
          "offscreen anyway";
      return false;
    }
  }
  platform::gl::GlWindowSettings settings;
  settings.width = width;
  settings.height = height;
  // Offscreen, a software rasteriser draws every sample on the CPU: smooth
  // edges there triple the time to open the window and slow every frame.
  if (offscreen) {
    settings.samples = 0;
  }
  window_ = platform::gl::GlWindow::open(settings, error);
  if (videoHeld) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  if (window_ == nullptr) {
    return false;
  }
  updateScale(*window_, events_);
  return true;
}

int SdlHost::run(App& app) {
  if (window_ == nullptr || !app.init()) {
    return 1;
  }
  {
    int width = 0;
    int height = 0;
    window_->drawableSize(width, height);
    AppEvent size;
    size.kind = AppEvent::Kind::Resize;
    size.width = width;
    size.height = height;
    app.event(size);
  }
  const double ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
  Uint64 last = SDL_GetPerformanceCounter();
  int signal = 0;
  while (!app.wantsToQuit()) {
    if (signal == 0 && (signal = quit_signals::pending()) != 0) {
      AppEvent quit;
      quit.kind = AppEvent::Kind::Quit;
      app.event(quit);
      continue;
    }
    SDL_Event event;
    bool any = events_.inBackground() ? SDL_WaitEventTimeout(&event, 250) != 0
                                      : SDL_PollEvent(&event) != 0;
    while (any) {
      if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        updateScale(*window_, events_);
      }
      if (const std::optional<AppEvent> translated = events_.translate(event)) {
        app.event(*translated);
      }
      any = SDL_PollEvent(&event) != 0;
    }
    const Uint64 now = SDL_GetPerformanceCounter();
    const double seconds =
        std::min(static_cast<double>(now - last) / ticksPerSecond, kLongestFrame);
    last = now;
    if (events_.inBackground() || app.wantsToQuit()) {
      continue;  // nothing to show; the clock is stopped anyway
    }
    if (app.frame(seconds)) {
      window_->swap();
      app.presented();
      if (afterFirstFrame_) {
        std::exchange(afterFirstFrame_, nullptr)();
      }
    }
  }
  app.shutdown();
  return signal != 0 ? 128 + signal : 0;
}

}  // namespace app
