#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/App.h"
#include "platform/input/Screen.h"

namespace app {

/// One line of an input script: at `time` seconds of game time, press a button
/// by its object's name, or move the primary pointer (viewport coordinates).
struct ScriptEvent {
  enum class Kind { Press, Down, Move, Up };
  double time = 0.0;
  Kind kind = Kind::Down;
  std::string button;  ///< Press: the name of the button's object
  float x = 0.0f;      ///< Down, Move: viewport x, 0 left to 1 right
  float y = 0.0f;      ///< Down, Move: viewport y, 0 bottom to 1 top
  int line = 0;
};

/// The largest script read, and its longest line: a script of a whole level
/// is a few KB of lines of a few dozen bytes.
inline constexpr std::size_t kMaxScriptBytes = 1u << 20;
inline constexpr std::size_t kMaxScriptLineBytes = 1024;

struct ParsedScript {
  std::vector<ScriptEvent> events;  ///< in the order of their times
  std::string error;                ///< "LINE: reason", empty when it was read

  [[nodiscard]] bool ok() const noexcept { return error.empty(); }
};

/// Reads a script: one event a line, `#` starts a comment, blank lines are
/// skipped, a UTF-8 byte-order mark at the start is passed over. Times must
/// not go backwards; a line longer than kMaxScriptLineBytes is refused.
///   0.5  press StartButton
///   1.0  down 0.50 0.20
///   1.2  move 0.70 0.20
///   2.0  up
[[nodiscard]] ParsedScript parseInputScript(std::string_view text);

/// Plays a script's events into an app as game time reaches them, as a host
/// would: through the app's event door, a finger in pixels from the top left.
class ScriptPlayer {
 public:
  /// The app's event door; false when the app has nothing the event names.
  using Deliver = std::function<bool(const AppEvent& event)>;

  explicit ScriptPlayer(std::vector<ScriptEvent> events) : events_(std::move(events)) {}

  /// Delivers every event due at `time` (the game time of the frame about to
  /// run) on a screen of the given size. Returns the first failure as
  /// "line N: reason", or an empty string.
  std::string deliverDue(double time, const platform::Screen& screen, const Deliver& deliver);
  [[nodiscard]] bool finished() const noexcept { return next_ >= events_.size(); }

 private:
  std::vector<ScriptEvent> events_;
  std::size_t next_ = 0;
  float lastX_ = 0.0f;  ///< where the scripted finger is, for 'up', in host pixels
  float lastY_ = 0.0f;
};

}  // namespace app
