/*
 * Steps an app through equal frames, their number worked out before the loop, and stops sooner if
 * the app wants to quit or a quit signal is pending. The app is shut down however the loop ended,
 * but not when its init failed.
 */
#include "app/HeadlessHost.h"

#include <chrono>
#include <cmath>
#include <thread>

#include "app/QuitSignals.h"

namespace app {

HeadlessHost::Result HeadlessHost::run(App& app, double seconds, double frameSeconds, bool paced) {
  Result result;
  if (!app.init()) {
    return result;
  }
  result.initialised = true;
  // Counting frames instead of adding up seconds keeps long runs exact.
  const auto frames =
      frameSeconds > 0.0 ? static_cast<std::uint64_t>(std::ceil(seconds / frameSeconds - 1e-9)) : 0;
  const auto began = std::chrono::steady_clock::now();
  while (result.frames < frames && !app.wantsToQuit()) {
    if (const int signal = quit_signals::pending(); signal != 0) {
      result.signal = signal;
      AppEvent quit;
      quit.kind = AppEvent::Kind::Quit;
      app.event(quit);
      break;
    }
    app.frame(frameSeconds);
    ++result.frames;
    if (paced) {
      // Due times count from `began`, not from the last frame, so one slow frame does not delay
      // all later ones.
      const std::chrono::duration<double> due(static_cast<double>(result.frames) * frameSeconds);
      std::this_thread::sleep_until(
          began + std::chrono::duration_cast<std::chrono::steady_clock::duration>(due));
    }
  }
  result.seconds = static_cast<double>(result.frames) * frameSeconds;
  app.shutdown();
  return result;
}

}  // namespace app
