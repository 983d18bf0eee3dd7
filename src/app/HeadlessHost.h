#pragma once

#include <cstdint>

#include "app/App.h"

namespace app {

/// Drives an app without a window: fixed frame time, no sleeping, for tests,
/// level checks, benchmarks and the `sim` command.
class HeadlessHost {
 public:
  struct Result {
    bool initialised = false;
    std::uint64_t frames = 0;
    double seconds = 0.0;  ///< game time that passed
  };

  /// Runs frames of `frameSeconds` until `seconds` of game time have passed or
  /// the app wants to quit.
  static Result run(App& app, double seconds, double frameSeconds);
};

}  // namespace app
