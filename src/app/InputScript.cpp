/*
 * Turns the text of an input script into a list of timed events and feeds them to an app as game
 * time reaches them. The parser stops at the first bad line and returns its number and reason with
 * no events at all. The player walks the list once with a cursor and looks only at the next event,
 * so it depends on the order of times that the parser enforces.
 */
#include "app/InputScript.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace app {

namespace {

// Takes a word only when strtod uses the whole of it: "0.5" passes, while "0.5s", "inf" and "nan"
// fail. `out` is written on success only.
bool readNumber(const std::string& word, double& out) {
  if (word.empty()) {
    return false;
  }
  errno = 0;
  char* end = nullptr;
  const double value = std::strtod(word.c_str(), &end);
  if (errno != 0 || end != word.c_str() + word.size() || !std::isfinite(value)) {
    return false;
  }
  out = value;
  return true;
}

std::string lineError(int line, const std::string& reason) {
  return std::to_string(line) + ": " + reason;
}

}  // namespace

ParsedScript parseInputScript(std::string_view text) {
  ParsedScript parsed;
  // Some editors start a UTF-8 file with a byte-order mark.
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
    text.remove_prefix(kByteOrderMark.size());
  }
  std::istringstream lines{std::string(text)};
  std::string raw;
  int lineNumber = 0;
  double lastTime = 0.0;
  while (std::getline(lines, raw)) {
    ++lineNumber;
    // Measured before the comment is cut off, so a long comment counts towards the limit too.
    if (raw.size() > kMaxScriptLineBytes) {
      parsed.events.clear();
      parsed.error =
          lineError(lineNumber, "the line is longer than " + std::to_string(kMaxScriptLineBytes) +
                                    " bytes; no event needs that many");
      return parsed;
    }
    // A `#` cuts the line even inside a word: "press A#1" presses "A".
    if (const auto hash = raw.find('#'); hash != std::string::npos) {
      raw.resize(hash);
    }
    std::istringstream words(raw);
    std::vector<std::string> w;
    for (std::string word; words >> word;) {
      w.push_back(word);
    }
    if (w.empty()) {
      continue;
    }
    auto fail = [&](const std::string& reason) {
      parsed.events.clear();
      parsed.error = lineError(lineNumber, reason);
      return parsed;
    };
    ScriptEvent event;
    event.line = lineNumber;
    if (!readNumber(w[0], event.time) || event.time < 0.0) {
      return fail("'" + w[0] + "' is not a time in seconds of 0 or more");
    }
    // Equal times pass, and their events are delivered in the order of their lines.
    if (event.time < lastTime) {
      return fail("the time " + w[0] + " comes before the line above it");
    }
    lastTime = event.time;
    if (w.size() < 2) {
      return fail("a time needs an event after it: press, down, move or up");
    }
    const std::string& verb = w[1];
    if (verb == "press") {
      // Words are split at white space, so a name with a space in it fails here.
      if (w.size() != 3) {
        return fail("write 'press NAME' with the name of the button's object");
      }
      event.kind = ScriptEvent::Kind::Press;
      event.button = w[2];
    } else if (verb == "down" || verb == "move") {
      double x = 0.0;
      double y = 0.0;
      if (w.size() != 4 || !readNumber(w[2], x) || !readNumber(w[3], y)) {
        return fail("write '" + verb + " X Y' with viewport coordinates");
      }
      if (x < 0.0 || x > 1.0 || y < 0.0 || y > 1.0) {
        return fail("viewport coordinates run from 0 to 1");
      }
      event.kind = verb == "down" ? ScriptEvent::Kind::Down : ScriptEvent::Kind::Move;
      event.x = static_cast<float>(x);
      event.y = static_cast<float>(y);
    } else if (verb == "up") {
      if (w.size() != 2) {
        return fail("'up' takes nothing after it");
      }
      event.kind = ScriptEvent::Kind::Up;
    } else {
      return fail("unknown event '" + verb + "': use press, down, move or up");
    }
    parsed.events.push_back(std::move(event));
  }
  return parsed;
}

// The cursor moves on before an event is delivered, so a failed press is not tried again and the
// events after it wait for the next call. Only a press that is not taken counts as a failure; the
// answer to a pointer event is ignored.
std::string ScriptPlayer::deliverDue(double time, const platform::Screen& screen,
                                     const Deliver& deliver) {
  constexpr std::int64_t kScriptFinger = 0;
  // A little slack so that an event at 0.5 s lands in the frame that reaches 0.5 s.
  while (next_ < events_.size() && events_[next_].time <= time + 1e-9) {
    const ScriptEvent& e = events_[next_++];
    AppEvent event;
    event.finger = true;
    event.pointerId = kScriptFinger;
    switch (e.kind) {
      case ScriptEvent::Kind::Press:
        event.kind = AppEvent::Kind::Press;
        event.button = e.button;
        break;
      case ScriptEvent::Kind::Down:
      case ScriptEvent::Kind::Move: {
        // Viewport coordinates count from the bottom left, hosts from the top left.
        const platform::Vec3 p = platform::viewportToScreen({e.x, e.y, 0.0f}, screen);
        // Kept in members because a later 'up', perhaps in another call, has no place of its own.
        // The height turns y over: on a screen 1000 high, a p.y of 200 becomes 800 from the top.
        lastX_ = p.x;
        lastY_ = static_cast<float>(screen.height) - p.y;
        event.kind = e.kind == ScriptEvent::Kind::Down ? AppEvent::Kind::PointerDown
                                                       : AppEvent::Kind::PointerMove;
        break;
      }
      case ScriptEvent::Kind::Up:
        event.kind = AppEvent::Kind::PointerUp;
        break;
    }
    event.x = lastX_;
    event.y = lastY_;
    const bool taken = deliver && deliver(event);
    if (e.kind == ScriptEvent::Kind::Press && !taken) {
      return "line " + std::to_string(e.line) + ": there is no button named '" + e.button +
             "' to press";
    }
  }
  return {};
}

}  // namespace app
