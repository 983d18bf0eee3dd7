#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "app/App.h"
#include "platform/render/RenderBackend.h"

namespace app {

/// The browser host (the web build only), on emscripten's HTML5 API: a WebGL2
/// context on the page's canvas, the first app frame as soon as the app has
/// started, then one per animation frame with the time that really passed
/// (at most 0.1 s, so a stall does not throw the game forward), and the
/// page's events turned into the app's:
///
/// - touches on the canvas are fingers (each with its id), the mouse is the
///   mouse; a handled touch is kept from the browser, which then sends no
///   mouse copies of it and does not scroll or zoom;
/// - the page hidden (`visibilitychange`: another tab, the phone's home
///   button) is Background, shown again is Foreground; no frame runs hidden;
/// - the canvas is sized to its CSS box times the device pixel ratio, on
///   start and on every resize or rotation, and the app gets Resize with the
///   safe margins (env(safe-area-inset-*)) that fall on the canvas;
/// - a lost GL context stops drawing until the browser gives it back; then a
///   new context and a new backend (from `makeBackend`) take over.
///
/// What the player must know (no WebGL2, a lost context) is written on the
/// page through `showNotice`, not only in the console.
class WebHost {
 public:
  using BackendFactory = std::function<std::unique_ptr<platform::RenderBackend>(std::string&)>;
  /// Hands a new backend to the app after a context came back.
  using BackendSink = std::function<void(std::unique_ptr<platform::RenderBackend>)>;

  /// `canvas` is the CSS selector of the page's canvas ("#game").
  explicit WebHost(std::string canvas);
  ~WebHost();
  WebHost(const WebHost&) = delete;
  WebHost& operator=(const WebHost&) = delete;

  /// Makes the WebGL2 context current; false with the reason in `error`.
  bool open(std::string& error);
  /// Answers, once the app has started, whether its first frame may be drawn.
  using ReadyCheck = std::function<bool()>;

  /// Starts the app and its frames; returns at once (the browser calls back).
  /// False when the app did not start, or `ready` answered false.
  bool start(App& app, BackendFactory makeBackend, BackendSink useBackend,
             const ReadyCheck& ready = {});

  /// Frames drawn since the start.
  [[nodiscard]] long frames() const noexcept { return frames_; }

  /// Writes a sentence for the player on the page (and in the console).
  static void showNotice(const std::string& text, bool severe);

 private:
  struct Callbacks;
  void frame();
  void resize();
  /// Sizes the canvas to its CSS box in device pixels; true when that changed.
  bool fitCanvas();
  void tellSize();
  bool makeContext(std::string& error);
  void pointer(AppEvent::Kind kind, float cssX, float cssY, bool finger, std::int64_t id);

  std::string canvas_;
  App* app_ = nullptr;
  BackendFactory makeBackend_;
  BackendSink useBackend_;
  int context_ = 0;
  bool contextLost_ = false;
  bool hidden_ = false;
  bool mouseDown_ = false;
  double lastMs_ = 0.0;
  double pixelRatio_ = 1.0;
  int width_ = 0;
  int height_ = 0;
  std::array<float, 4> safeInsets_{};  ///< left, bottom, right, top, in device pixels
  long frames_ = 0;
};

}  // namespace app
