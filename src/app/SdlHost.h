#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/App.h"
#include "app/SdlEvents.h"

namespace platform::gl {
class GlWindow;
}

namespace app {

/// The desktop and phone host: one SDL window with an OpenGL ES 3.0 context,
/// vsync, resizable and high-DPI aware, driving an app frame by frame with
/// the time that really passed (at most 0.1 s a frame, so a stall does not
/// throw the game forward). While the app is in the background no frame is
/// run or drawn; the host waits for the next event.
class SdlHost {
 public:
  SdlHost();
  ~SdlHost();
  SdlHost(const SdlHost&) = delete;
  SdlHost& operator=(const SdlHost&) = delete;

  /// Loads SDL's library, once per process; `open` does if this was not
  /// called, and says when it cannot.
  static void loadLibrary();
  /// Opens the window; false with the reason in `error` when there is no
  /// display (SDL fell back to its offscreen driver without being asked
  /// to), no video driver at all, or no GL context.
  bool open(int width, int height, std::string& error);
  /// Runs the app until it wants to quit; the process's exit code.
  int run(App& app);
  /// Work the first picture need not wait for: run once, on this thread,
  /// right after the first frame is on screen.
  void afterFirstFrame(std::function<void()> work) { afterFirstFrame_ = std::move(work); }

  [[nodiscard]] platform::gl::GlWindow& window() noexcept { return *window_; }

 private:
  std::unique_ptr<platform::gl::GlWindow> window_;
  SdlEvents events_;
  std::function<void()> afterFirstFrame_;
};

}  // namespace app
