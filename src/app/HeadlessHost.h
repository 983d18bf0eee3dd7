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
    int signal = 0;        ///< the quit signal that ended the run early, or 0
  };

  /// Runs frames of `frameSeconds` until `seconds` of game time have passed,
  /// the app wants to quit or a quit signal came (see QuitSignals.h); then
  /// shuts the app down. With `paced`, each frame waits for the wall clock to
  /// catch up (a run that plays its sound aloud); otherwise none waits.
  static Result run(App& app, double seconds, double frameSeconds, bool paced = false);
};

}  // namespace app
