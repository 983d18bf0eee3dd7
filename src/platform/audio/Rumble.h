#pragma once

namespace platform {

/// The phone's vibration: short rumbles that go with the sounds. A platform
/// without one (the desktop, headless runs) has `available()` false and
/// ignores every call.
class Rumble {
 public:
  virtual ~Rumble() = default;
  [[nodiscard]] virtual bool available() const noexcept { return false; }
  /// Rumbles at `strength` (0 to 1) for `seconds`; a new rumble replaces one that runs.
  virtual void play(float strength, float seconds) {
    static_cast<void>(strength);
    static_cast<void>(seconds);
  }
};

}  // namespace platform
