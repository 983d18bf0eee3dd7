// The game in a browser page (web/index.html): the WebHost drives a GameApp
// that draws with WebGL2 and keeps progress in localStorage. The assets are
// the packed /assets folder. A few calls are exported for the page and for
// its checks in headless Chromium: the game's state as JSON, where an element
// of the interface is, how many frames were drawn.
#include <emscripten.h>

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "app/GameApp.h"
#include "app/WebHost.h"
#include "platform/core/Object.h"
#include "platform/core/Report.h"
#include "platform/core/Scene.h"
#include "platform/data/QuickDecimal.h"
#include "platform/input/Input.h"
#include "platform/render/gl/GlRenderBackend.h"
#include "platform/store/JsonTextSettingsStore.h"
#include "platform/store/WebLocalStorage.h"
#include "platform/ui/UiLayout.h"

namespace {

constexpr const char* kAssets = "/assets";
constexpr const char* kCanvas = "#game";
constexpr const char* kStoreKey = "squadrun.settings";

/// Where the game's messages go in the browser: the console, and the page in
/// words for the player (a message replaces the one before; the player taps it
/// away).
class PageReport final : public platform::ReportSink {
 public:
  void message(std::string_view text) override {
    app::WebHost::showNotice(std::string(text), false);
  }
};

// The page lives as long as the tab; main returns while the browser calls back.
PageReport thePageReport;
std::unique_ptr<app::WebHost> theHost;
std::unique_ptr<app::GameApp> theGame;
std::string lastAnswer;  // what the exported calls return points into this

// A step of the start on the page's timeline (performance.mark
// "squadrun-NAME"), for bench/web/web-load.mjs to say where the time goes.
// clang-format off
EM_JS(void, markStart, (const char* name), {
  performance.mark('squadrun-' + UTF8ToString(name));
});
// clang-format on

std::unique_ptr<platform::gl::GlRenderBackend> makeGlBackend(bool checkSetupLater,
                                                             std::string& error) {
  platform::gl::GlRenderBackend::Settings settings;
  settings.shaderDir = std::string(kAssets) + "/shaders";
  // The page keeps no atlas file: the glyphs are baked as text shows them, but
  // for those of the first screen, which the page's build baked ahead.
  settings.bakeGlyphsOnUse = true;
  settings.bakedGlyphsPath = std::string(kAssets) + "/fonts/first-glyphs.bin";
  settings.checkSetupLater = checkSetupLater;
  return platform::gl::GlRenderBackend::create(std::move(settings), error);
}

// A context given back mid-game: its backend is checked whole before it draws.
std::unique_ptr<platform::RenderBackend> makeBackend(std::string& error) {
  return makeGlBackend(false, error);
}

}  // namespace

extern "C" {

/// strtod as the page links it (-Wl,--wrap=strtod): the C library's works in
/// 128-bit long doubles, which WebAssembly computes in software, so the
/// hundreds of numbers in the data files the start reads take it milliseconds;
/// the plain ones are read by readQuickDecimal, to the same bits.
double __real_strtod(const char* text, char** end);
double __wrap_strtod(const char* text, char** end) {
  const char* stop = nullptr;
  double value = 0.0;
  if (platform::readQuickDecimal(text, stop, value)) {
    if (end != nullptr) {
      *end = const_cast<char*>(stop);
    }
    return value;
  }
  return __real_strtod(text, end);
}

/// The game's state as the headless dump writes it, without the scene's objects.
EMSCRIPTEN_KEEPALIVE const char* squadrun_dump() {
  lastAnswer = theGame != nullptr ? theGame->runtime().dump(false).dump() : "null";
  return lastAnswer.c_str();
}

/// Where the interface element on the object named `name` is, in CSS pixels
/// from the canvas's top left: {"x", "y", "width", "height"}, or null when no
/// active object of that name is laid out.
EMSCRIPTEN_KEEPALIVE const char* squadrun_element_rect(const char* name) {
  lastAnswer = "null";
  platform::Scene* scene = theGame != nullptr ? theGame->runtime().scene() : nullptr;
  if (scene == nullptr) {
    return lastAnswer.c_str();
  }
  const platform::Screen& screen = theGame->runtime().input().screen();
  platform::UiLayout layout;
  layout.build(*scene, screen);
  const double ratio = emscripten_get_device_pixel_ratio();
  for (const platform::UiElement& element : layout.elements()) {
    if (element.object == nullptr || element.object->name() != name ||
        !element.object->activeInHierarchy()) {
      continue;
    }
    const platform::UiRect rect = platform::UiLayout::screenRect(element);
    const double top = static_cast<double>(screen.height) - static_cast<double>(rect.max.y);
    lastAnswer =
        "{\"x\":" + std::to_string(static_cast<double>(rect.min.x) / ratio) +
        ",\"y\":" + std::to_string(top / ratio) +
        ",\"width\":" + std::to_string(static_cast<double>(rect.max.x - rect.min.x) / ratio) +
        ",\"height\":" + std::to_string(static_cast<double>(rect.max.y - rect.min.y) / ratio) + "}";
    break;
  }
  return lastAnswer.c_str();
}

/// Frames drawn since the game started.
EMSCRIPTEN_KEEPALIVE long squadrun_frames() {
  return theHost != nullptr ? theHost->frames() : 0;
}

}  // extern "C"

int main() {
  platform::setReportSink(&thePageReport);
  theHost = std::make_unique<app::WebHost>(kCanvas);
  std::string error;
  if (!theHost->open(error)) {
    app::WebHost::showNotice("The game cannot start: " + error + ".", true);
    return 1;
  }
  markStart("context");
  // The shaders compile in the browser's GPU process while the game loads its
  // scene; their answers are looked at just before the first frame.
  std::unique_ptr<platform::gl::GlRenderBackend> backend = makeGlBackend(true, error);
  markStart("backend");
  if (backend == nullptr) {
    app::WebHost::showNotice("The game cannot start: " + error + ".", true);
    return 1;
  }
  platform::gl::GlRenderBackend* firstBackend = backend.get();
  app::Options options;
  // Sound through emscripten's OpenAL on Web Audio; the page resumes the audio
  // context on the player's first touch, as browsers require.
  options.sound = true;
  options.soundAfterFirstFrame = true;
  theGame = std::make_unique<app::GameApp>(options, std::move(backend), kAssets);
  theGame->runtime().useStore(
      platform::JsonTextSettingsStore::open(platform::localStorageSlot(kStoreKey)));
  bool backendReady = true;
  const bool started = theHost->start(
      *theGame, &makeBackend,
      [](std::unique_ptr<platform::RenderBackend> next) {
        theGame->replaceBackend(std::move(next));
      },
      [&] {
        markStart("loaded");
        backendReady = firstBackend->checkSetup(error);
        markStart("checked");
        return backendReady;
      });
  markStart("started");
  if (!backendReady) {
    app::WebHost::showNotice("The game cannot start: " + error + ".", true);
    return 1;
  }
  if (!started) {
    app::WebHost::showNotice("The game cannot start: its data did not load (see the console).",
                             true);
    return 1;
  }
  return 0;
}
