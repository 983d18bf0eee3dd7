#pragma once

#include <optional>

#include "app/App.h"

union SDL_Event;

namespace app {

/// Turns SDL's events into the app's. Background and foreground come once
/// each, whichever of SDL's many ways to say it arrives first (a phone's
/// background events, a desktop window minimised, hidden, restored, shown).
/// Pointer positions become drawable pixels from the top left, so a high-DPI
/// window reports what GL draws in.
class SdlEvents {
 public:
  /// Window points to drawable pixels, and the drawable's size for touches.
  void setScale(float pixelsPerPoint, int drawableWidth, int drawableHeight) noexcept {
    pixelsPerPoint_ = pixelsPerPoint;
    drawableWidth_ = drawableWidth;
    drawableHeight_ = drawableHeight;
  }

  /// The app's event for this SDL event, if it means anything to the app.
  [[nodiscard]] std::optional<AppEvent> translate(const SDL_Event& event);
  [[nodiscard]] bool inBackground() const noexcept { return background_; }

 private:
  std::optional<AppEvent> background(bool goingAway);

  float pixelsPerPoint_ = 1.0f;
  int drawableWidth_ = 0;
  int drawableHeight_ = 0;
  bool background_ = false;
};

}  // namespace app
