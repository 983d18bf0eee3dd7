#include "app/WebHost.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace app {

namespace {

constexpr double kLongestFrame = 0.1;

// The JavaScript below keeps its own layout.
// clang-format off

// The page's own functions (web/index.html), when it has them.
EM_JS(void, srPageNotice, (const char* text, int severe), {
  const message = UTF8ToString(text);
  if (Module.showNotice) {
    Module.showNotice(message, !!severe);
  }
});

EM_JS(void, srPageFirstFrame, (), {
  if (Module.onFirstFrame) {
    Module.onFirstFrame();
  }
});

// The canvas's top left corner in CSS pixels of the viewport.
EM_JS(void, srCanvasOrigin, (const char* selector, double* out), {
  const canvas = document.querySelector(UTF8ToString(selector));
  const box = canvas ? canvas.getBoundingClientRect() : { left: 0, top: 0 };
  HEAPF64[out >> 3] = box.left;
  HEAPF64[(out >> 3) + 1] = box.top;
});

// The page's safe margins (env(safe-area-inset-*), read from the page's
// #safe-area probe) that fall on the canvas, in CSS pixels: left, bottom,
// right, top.
EM_JS(void, srSafeInsets, (const char* selector, double* out), {
  const canvas = document.querySelector(UTF8ToString(selector));
  const probe = document.getElementById('safe-area');
  const at = (i, value) => { HEAPF64[(out >> 3) + i] = Math.max(0, value) || 0; };
  if (!canvas || !probe) {
    [0, 1, 2, 3].forEach((i) => at(i, 0));
    return;
  }
  const style = getComputedStyle(probe);
  const box = canvas.getBoundingClientRect();
  const view = document.documentElement;
  at(0, parseFloat(style.paddingLeft) - box.left);
  at(1, parseFloat(style.paddingBottom) - (view.clientHeight - box.bottom));
  at(2, parseFloat(style.paddingRight) - (view.clientWidth - box.right));
  at(3, parseFloat(style.paddingTop) - box.top);
});

// clang-format on

}  // namespace

/// The browser's callbacks, each handing its event to the host in `data`.
struct WebHost::Callbacks {
  static void frame(void* data) { static_cast<WebHost*>(data)->frame(); }

  static EM_BOOL touch(int type, const EmscriptenTouchEvent* event, void* data) {
    auto& host = *static_cast<WebHost*>(data);
    const AppEvent::Kind kind = type == EMSCRIPTEN_EVENT_TOUCHSTART  ? AppEvent::Kind::PointerDown
                                : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? AppEvent::Kind::PointerMove
                                                                     : AppEvent::Kind::PointerUp;
    for (int i = 0; i < event->numTouches; ++i) {
      const EmscriptenTouchPoint& touch = event->touches[i];
      if (touch.isChanged) {
        host.pointer(kind, static_cast<float>(touch.targetX), static_cast<float>(touch.targetY),
                     true, touch.identifier);
      }
    }
    return EM_TRUE;  // no mouse copies, no scrolling or zooming
  }

  static EM_BOOL mouse(int type, const EmscriptenMouseEvent* event, void* data) {
    auto& host = *static_cast<WebHost*>(data);
    if (event->button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE) {
      return EM_FALSE;
    }
    // Moves and releases are followed on the whole page, so a drag that
    // leaves the canvas still ends.
    double origin[2] = {0.0, 0.0};
    srCanvasOrigin(host.canvas_.c_str(), origin);
    const auto x = static_cast<float>(static_cast<double>(event->clientX) - origin[0]);
    const auto y = static_cast<float>(static_cast<double>(event->clientY) - origin[1]);
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) {
      host.mouseDown_ = true;
      host.pointer(AppEvent::Kind::PointerDown, x, y, false, 0);
    } else if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
      host.pointer(AppEvent::Kind::PointerMove, x, y, false, 0);
    } else if (host.mouseDown_) {
      host.mouseDown_ = false;
      host.pointer(AppEvent::Kind::PointerUp, x, y, false, 0);
    }
    return type == EMSCRIPTEN_EVENT_MOUSEDOWN ? EM_TRUE : EM_FALSE;
  }

  static EM_BOOL visibility(int, const EmscriptenVisibilityChangeEvent* event, void* data) {
    auto& host = *static_cast<WebHost*>(data);
    const bool hidden = event->hidden != 0;
    if (hidden == host.hidden_) {
      return EM_FALSE;
    }
    host.hidden_ = hidden;
    AppEvent e;
    e.kind = hidden ? AppEvent::Kind::Background : AppEvent::Kind::Foreground;
    host.app_->event(e);
    // The time spent away is no frame time.
    host.lastMs_ = emscripten_get_now();
    return EM_FALSE;
  }

  static EM_BOOL resize(int, const EmscriptenUiEvent*, void* data) {
    static_cast<WebHost*>(data)->resize();
    return EM_FALSE;
  }

  static EM_BOOL contextLost(int, const void*, void* data) {
    auto& host = *static_cast<WebHost*>(data);
    host.contextLost_ = true;
    showNotice("The graphics were lost (the browser took them back). Waiting for them to return...",
               true);
    return EM_TRUE;  // tells the browser that the page wants the context back
  }

  static EM_BOOL contextRestored(int, const void*, void* data) {
    auto& host = *static_cast<WebHost*>(data);
    std::string error;
    // The old backend's GL objects died with the context; it goes first.
    host.useBackend_(nullptr);
    if (host.context_ > 0) {
      emscripten_webgl_destroy_context(host.context_);
      host.context_ = 0;
    }
    std::unique_ptr<platform::RenderBackend> backend;
    if (host.makeContext(error)) {
      backend = host.makeBackend_(error);
    }
    if (backend == nullptr) {
      showNotice("The graphics came back but cannot be used: " + error, true);
      return EM_TRUE;
    }
    host.useBackend_(std::move(backend));
    host.contextLost_ = false;
    host.resize();
    showNotice("", false);
    return EM_TRUE;
  }
};

WebHost::WebHost(std::string canvas) : canvas_(std::move(canvas)) {}

WebHost::~WebHost() {
  emscripten_cancel_main_loop();
  emscripten_html5_remove_all_event_listeners();
  if (context_ > 0) {
    emscripten_webgl_destroy_context(context_);
  }
}

void WebHost::showNotice(const std::string& text, bool severe) {
  if (!text.empty()) {
    std::fprintf(stderr, "squadrun: %s\n", text.c_str());
  }
  srPageNotice(text.c_str(), severe ? 1 : 0);
}

bool WebHost::makeContext(std::string& error) {
  // The page (web/index.html, makeContextEarly) makes the first context with
  // these same attributes while the game downloads; this call gets it back.
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 2;
  attributes.minorVersion = 0;
  attributes.alpha = EM_FALSE;
  attributes.depth = EM_TRUE;
  attributes.stencil = EM_FALSE;
  attributes.antialias = EM_TRUE;
  attributes.premultipliedAlpha = EM_FALSE;
  // The game draws with WebGL2's core alone; switching on every extension the
  // browser offers costs a good part of the context's start.
  attributes.enableExtensionsByDefault = EM_FALSE;
  const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context =
      emscripten_webgl_create_context(canvas_.c_str(), &attributes);
  if (context <= 0) {
    error =
        "this browser offers no WebGL2, which the game draws with (try another browser, or "
        "switch on hardware acceleration in its settings)";
    return false;
  }
  if (emscripten_webgl_make_context_current(context) != EMSCRIPTEN_RESULT_SUCCESS) {
    emscripten_webgl_destroy_context(context);
    error = "the browser made a WebGL2 context but would not let the game draw with it";
    return false;
  }
  // The shader programs link on the GPU process's own threads while the game
  // loads its scene, where the browser offers that.
  emscripten_webgl_enable_extension(context, "KHR_parallel_shader_compile");
  context_ = context;
  return true;
}

bool WebHost::open(std::string& error) {
  // The drawing buffer is made once, at the canvas's final size.
  fitCanvas();
  return makeContext(error);
}

bool WebHost::start(App& app, BackendFactory makeBackend, BackendSink useBackend,
                    const ReadyCheck& ready) {
  app_ = &app;
  makeBackend_ = std::move(makeBackend);
  useBackend_ = std::move(useBackend);
  if (!app.init() || (ready && !ready())) {
    return false;
  }
  const char* canvas = canvas_.c_str();
  emscripten_set_touchstart_callback(canvas, this, EM_FALSE, &Callbacks::touch);
  emscripten_set_touchmove_callback(canvas, this, EM_FALSE, &Callbacks::touch);
  emscripten_set_touchend_callback(canvas, this, EM_FALSE, &Callbacks::touch);
  emscripten_set_touchcancel_callback(canvas, this, EM_FALSE, &Callbacks::touch);
  emscripten_set_mousedown_callback(canvas, this, EM_FALSE, &Callbacks::mouse);
  emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_FALSE,
                                    &Callbacks::mouse);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_FALSE,
                                  &Callbacks::mouse);
  emscripten_set_visibilitychange_callback(this, EM_FALSE, &Callbacks::visibility);
  emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE,
                                 &Callbacks::resize);
  emscripten_set_webglcontextlost_callback(canvas, this, EM_FALSE, &Callbacks::contextLost);
  emscripten_set_webglcontextrestored_callback(canvas, this, EM_FALSE, &Callbacks::contextRestored);
  fitCanvas();
  tellSize();
  lastMs_ = emscripten_get_now();
  // 0 frames a second: the browser's animation frame; returning at once.
  emscripten_set_main_loop_arg(&Callbacks::frame, this, 0, EM_FALSE);
  // The first frame now rather than at the next animation frame: the browser
  // shows it when it next paints.
  frame();
  return true;
}

void WebHost::resize() {
  if (fitCanvas()) {
    tellSize();
  }
}

bool WebHost::fitCanvas() {
  double cssWidth = 0.0;
  double cssHeight = 0.0;
  emscripten_get_element_css_size(canvas_.c_str(), &cssWidth, &cssHeight);
  const double ratio = emscripten_get_device_pixel_ratio();
  const int width = std::max(1, static_cast<int>(std::lround(cssWidth * ratio)));
  const int height = std::max(1, static_cast<int>(std::lround(cssHeight * ratio)));
  pixelRatio_ = cssWidth > 0.0 ? static_cast<double>(width) / cssWidth : ratio;
  double css[4] = {0.0, 0.0, 0.0, 0.0};
  srSafeInsets(canvas_.c_str(), css);
  std::array<float, 4> insets{};
  for (std::size_t i = 0; i < insets.size(); ++i) {
    insets[i] = static_cast<float>(std::round(css[i] * pixelRatio_));
  }
  const bool sized = width != width_ || height != height_;
  if (!sized && insets == safeInsets_) {
    return false;
  }
  safeInsets_ = insets;
  if (sized) {
    width_ = width;
    height_ = height;
    emscripten_set_canvas_element_size(canvas_.c_str(), width, height);
  }
  return true;
}

void WebHost::tellSize() {
  AppEvent e;
  e.kind = AppEvent::Kind::Resize;
  e.width = width_;
  e.height = height_;
  e.safeInsets = safeInsets_;
  app_->event(e);
}

void WebHost::pointer(AppEvent::Kind kind, float cssX, float cssY, bool finger, std::int64_t id) {
  AppEvent e;
  e.kind = kind;
  e.x = static_cast<float>(static_cast<double>(cssX) * pixelRatio_);
  e.y = static_cast<float>(static_cast<double>(cssY) * pixelRatio_);
  e.finger = finger;
  e.pointerId = id;
  app_->event(e);
}

void WebHost::frame() {
  const double now = emscripten_get_now();
  const double seconds = std::clamp((now - lastMs_) / 1000.0, 0.0, kLongestFrame);
  lastMs_ = now;
  if (hidden_ || contextLost_) {
    return;
  }
  // A frame that drew nothing leaves the canvas as the browser last showed it.
  if (app_->frame(seconds) && ++frames_ == 1) {
    srPageFirstFrame();
  }
  if (app_->wantsToQuit()) {
    emscripten_cancel_main_loop();
    app_->shutdown();
    showNotice("The game stopped. Reload the page to play again.", true);
  }
}

}  // namespace app
