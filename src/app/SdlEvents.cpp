/*
 * Maps one SDL event at a time to at most one app event; an empty result means there is nothing to
 * pass on. The only state translating changes is the background flag, which turns repeated reports
 * into a single change. Positions and sizes depend on the numbers last given to setScale, so those
 * must be current before translate runs.
 */
#include "app/SdlEvents.h"

#include "platform/render/gl/Sdl.h"

namespace app {

// Answers only when the state flips: a window that is minimised and then hidden gives one
// Background, and the second call returns nothing.
std::optional<AppEvent> SdlEvents::background(bool goingAway) {
  if (goingAway == background_) {
    return std::nullopt;
  }
  background_ = goingAway;
  AppEvent e;
  e.kind = goingAway ? AppEvent::Kind::Background : AppEvent::Kind::Foreground;
  return e;
}

std::optional<AppEvent> SdlEvents::translate(const SDL_Event& event) {
  AppEvent e;
  switch (event.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
      e.kind = AppEvent::Kind::Quit;
      return e;
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERBACKGROUND:
      return background(true);
    case SDL_APP_WILLENTERFOREGROUND:
    case SDL_APP_DIDENTERFOREGROUND:
      return background(false);
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
          return background(true);
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MAXIMIZED:
          return background(false);
        // Window sizes arrive in points: 800 x 600 at a scale of 2 becomes a Resize to 1600 x
        // 1200.
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          e.kind = AppEvent::Kind::Resize;
          e.width = static_cast<int>(static_cast<float>(event.window.data1) * pixelsPerPoint_);
          e.height = static_cast<int>(static_cast<float>(event.window.data2) * pixelsPerPoint_);
          return e;
        default:
          return std::nullopt;
      }
    case SDL_KEYDOWN:
      // Android's back button arrives as SDLK_AC_BACK and quits just as Escape does.
      if (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK) {
        e.kind = AppEvent::Kind::Quit;
        return e;
      }
      return std::nullopt;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // Touches come as finger events; SDL's mouse copies of them are left out.
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) {
        return std::nullopt;
      }
      e.kind = event.type == SDL_MOUSEBUTTONDOWN ? AppEvent::Kind::PointerDown
                                                 : AppEvent::Kind::PointerUp;
      e.x = static_cast<float>(event.button.x) * pixelsPerPoint_;
      e.y = static_cast<float>(event.button.y) * pixelsPerPoint_;
      return e;
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID) {
        return std::nullopt;
      }
      e.kind = AppEvent::Kind::PointerMove;
      e.x = static_cast<float>(event.motion.x) * pixelsPerPoint_;
      e.y = static_cast<float>(event.motion.y) * pixelsPerPoint_;
      return e;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      // Fingers skip pixelsPerPoint_ and use the drawable size instead: 0.5 across 1080 pixels is
      // x = 540. Until setScale has run that size is 0, and every touch lands at 0, 0.
      e.kind = event.type == SDL_FINGERDOWN ? AppEvent::Kind::PointerDown
               : event.type == SDL_FINGERUP ? AppEvent::Kind::PointerUp
                                            : AppEvent::Kind::PointerMove;
      // Fingers come in 0..1 of the window.
      e.x = event.tfinger.x * static_cast<float>(drawableWidth_);
      e.y = event.tfinger.y * static_cast<float>(drawableHeight_);
      e.finger = true;
      e.pointerId = static_cast<std::int64_t>(event.tfinger.fingerId);
      return e;
    default:
      return std::nullopt;
  }
}

}  // namespace app
