#pragma once

#include "platform/input/Pointer.h"
#include "platform/input/Screen.h"

namespace platform {

/// The input of the one game the process runs: what the host reports and
/// behaviours read. One instance, like the window it comes from.
class Input {
 public:
  static Input& instance() noexcept;

  [[nodiscard]] Pointer& pointer() noexcept { return pointer_; }
  [[nodiscard]] Screen& screen() noexcept { return screen_; }
  /// Resets everything, for a fresh run or a test.
  void reset() noexcept {
    pointer_ = {};
    screen_ = {};
  }

 private:
  Pointer pointer_;
  Screen screen_;
};

}  // namespace platform
