#pragma once

#include <cstdint>
#include <string>

namespace app {

/// Something that happened to the app between frames, as the host reports it.
struct AppEvent {
  enum class Kind {
    Quit,         ///< the player or the system closes the game
    Background,   ///< the app left the screen (phone home button, window minimised)
    Foreground,   ///< the app is back on screen
    Resize,       ///< the drawable changed size: width, height
    PointerDown,  ///< the primary pointer touched: x, y in pixels from the top left
    PointerMove,
    PointerUp,
  };
  Kind kind = Kind::Quit;
  float x = 0.0f;
  float y = 0.0f;
  int width = 0;
  int height = 0;
  /// Pointer events: a finger (with its id) or the mouse.
  bool finger = false;
  std::int64_t pointerId = 0;
};

/// The game as a host drives it: a desktop loop today, a browser's animation
/// frame or a phone's OS later. The host owns the window or the lack of one.
class App {
 public:
  virtual ~App() = default;

  /// Sets everything up; false (with a message already written) stops the host.
  virtual bool init() = 0;
  /// Runs one frame of `seconds` of game time and draws it.
  virtual void frame(double seconds) = 0;
  virtual void event(const AppEvent& event) = 0;
  /// Last call; saves what must be saved.
  virtual void shutdown() = 0;
  /// Asked by the host after every frame.
  [[nodiscard]] virtual bool wantsToQuit() const = 0;
};

}  // namespace app
