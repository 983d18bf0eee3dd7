#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace app {

/// Something that happened to the app between frames, as the host reports it.
struct AppEvent {
  enum class Kind {
    Quit,         ///< the player or the system closes the game
    Background,   ///< the app left the screen (phone home button, window minimised)
    Foreground,   ///< the app is back on screen
    Resize,       ///< the drawable changed size (or its safe margins): width, height, safeInsets
    PointerDown,  ///< the primary pointer touched: x, y in pixels from the top left
    PointerMove,
    PointerUp,
    Press,  ///< a button pressed by its object's name (scripts, the bot): button
  };
  Kind kind = Kind::Quit;
  float x = 0.0f;
  float y = 0.0f;
  int width = 0;
  int height = 0;
  /// Resize: the margins that notches and rounded corners leave free, in
  /// pixels from the left, bottom, right and top edges.
  std::array<float, 4> safeInsets{};
  /// Pointer events: a finger (with its id) or the mouse.
  bool finger = false;
  std::int64_t pointerId = 0;
  /// Press: the name of the button's object; only valid during the call.
  std::string_view button{};
};

/// The game as a host drives it: a desktop loop today, a browser's animation
/// frame or a phone's OS later. The host owns the window or the lack of one.
///
/// `event` is the one door for input: the window's mouse and fingers, a
/// script, the bot and a browser all come in through it, in host pixels.
class App {
 public:
  virtual ~App() = default;

  /// Sets everything up; false (with a message already written) stops the host.
  virtual bool init() = 0;
  /// Runs one frame of `seconds` of game time and draws it. False when it drew
  /// nothing to show: the host then keeps the picture on screen as it is (no
  /// swap, no `presented`).
  virtual bool frame(double seconds) = 0;
  /// Takes an event; false when the app has nothing it names (a press of a
  /// button the scene does not have). Hosts may ignore the answer.
  virtual bool event(const AppEvent& event) = 0;
  /// The frame just drawn is on screen (the host swapped it in).
  virtual void presented() {}
  /// Last call; saves what must be saved.
  virtual void shutdown() = 0;
  /// Asked by the host after every frame.
  [[nodiscard]] virtual bool wantsToQuit() const = 0;
};

}  // namespace app
