/*
 * Runs the game without a visible window for a set game time and turns the outcome into files and
 * a process exit code. A GL backend is built first, and only when a screenshot is asked for;
 * otherwise the game gets a null backend. After the run the order is fixed: screenshot, dump,
 * closing the trace, and last the exit code for a signal. The first of these steps to fail reports
 * one message and returns 1, so the ones after it do not run.
 */
#include "app/SimCommand.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <utility>

#include "app/GameApp.h"
#include "app/HeadlessHost.h"
#include "app/QuitSignals.h"
#include "platform/core/Report.h"
#include "platform/render/Image.h"
#if !defined(__EMSCRIPTEN__)
#include "platform/render/gl/GlRenderBackend.h"
#include "platform/render/gl/GlWindow.h"
#endif

namespace app {

namespace {

bool writeDump(const std::string& path, const nlohmann::ordered_json& dump) {
  // A store may hold keys that are not UTF-8 (edited by hand): shown, not thrown.
  const std::string text =
      dump.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
  // "-" stands for standard output. The flush is part of the test, since buffered text may fail
  // only then.
  if (path == "-") {
    const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
    return std::fflush(stdout) == 0 && written;
  }
  std::ofstream out(path, std::ios::binary);
  out << text;
  // Closing before the test flushes the buffer, so a disk that fills at the last moment still
  // counts as a failure.
  out.close();
  return !out.fail();
}

int fail(const std::string& message) {
  platform::report(message);
  return 1;
}

}  // namespace

int runSim(const Options& options, const std::filesystem::path& assetsRoot) {
#if defined(__EMSCRIPTEN__)
  // Built for node, which has no GL: the browser page takes the pictures.
  if (!options.screenshotPath.empty()) {
    return fail("this build has no GL for --screenshot; use the native build");
  }
  std::unique_ptr<platform::RenderBackend> backend;
#else
  // A screenshot needs GL; headless runs draw without a display, offscreen.
  std::unique_ptr<platform::gl::GlWindow> window;
  std::unique_ptr<platform::RenderBackend> backend;
  platform::gl::GlRenderBackend* gl = nullptr;
  if (!options.screenshotPath.empty()) {
    // The final 0 keeps a driver that is already set in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::string error;
    platform::gl::GlWindowSettings settings;
    settings.width = options.windowWidth;
    settings.height = options.windowHeight;
    settings.hidden = true;
    settings.vsync = false;
    settings.highDpi = false;
    window = platform::gl::GlWindow::open(settings, error);
    if (window == nullptr) {
      return fail("no screenshot: " + error);
    }
    platform::gl::GlRenderBackend::Settings backendSettings;
    backendSettings.shaderDir = (assetsRoot / "shaders").string();
    backendSettings.fontAtlasPath = fontAtlasFileOf(options).string();
    backendSettings.programCacheFolder = programCacheOf(options).string();
    auto glBackend = platform::gl::GlRenderBackend::create(std::move(backendSettings), error);
    if (glBackend == nullptr) {
      return fail(error);
    }
    // Ownership moves on to the game; this borrowed pointer serves the capture after the run, and
    // while null it says that no screenshot was asked for.
    gl = glBackend.get();
    backend = std::move(glBackend);
  }
#endif

  // Declared after the window, so it is destroyed before it.
  GameApp game(options, std::move(backend), assetsRoot);
  const HeadlessHost::Result result =
      HeadlessHost::run(game, options.seconds, options.frameSeconds, options.sound);
  if (!result.initialised) {
    return 1;
  }
  if (!game.failure().empty()) {
    return fail(game.failure());
  }
#if !defined(__EMSCRIPTEN__)
  if (gl != nullptr) {
    platform::Image image;
    std::string error;
    // A failed capture leaves `error` empty, and the message then ends at the path.
    if (!gl->capture(image) || !platform::writePng(image, options.screenshotPath, error)) {
      return fail("cannot write the screenshot '" + options.screenshotPath + "'" +
                  (error.empty() ? "" : ": " + error));
    }
  }
#endif
  if (!options.dumpPath.empty() && !writeDump(options.dumpPath, game.runtime().dump())) {
    return fail("cannot write the dump '" + options.dumpPath + "'");
  }
  if (std::string error; !game.runtime().closeTrace(error)) {
    return fail(error);
  }
  if (result.signal != 0) {
    // Everything is written; the exit code still tells that the run was cut short.
    platform::report(std::string("stopped by ") + quit_signals::nameOf(result.signal) + " after " +
                     std::to_string(result.seconds) + " s of game time");
    // The shell's convention for a run ended by a signal: SIGINT (2) gives 130.
    return 128 + result.signal;
  }
  return 0;
}

}  // namespace app
