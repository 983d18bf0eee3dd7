#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <iostream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/AssetFolder.h"
#include "app/CheckLevels.h"
#include "app/CommandLine.h"
#include "app/GameApp.h"
#include "app/GameRuntime.h"
#include "app/LevelMap.h"
#include "app/QuitSignals.h"
#include "app/SimCommand.h"
#include "app/TerminalReport.h"
#include "platform/core/Report.h"
#if !defined(__EMSCRIPTEN__)
#include "app/SdlHost.h"
#include "app/SdlRumble.h"
#include "app/StartHeap.h"
#include "platform/render/gl/GlRenderBackend.h"
#endif

#if !defined(__EMSCRIPTEN__)
namespace {

/// More than the GL driver takes on the main thread before the first frame
/// (about 11 MiB with the software rasteriser).
constexpr std::size_t kStartHeapBytes = std::size_t{16} << 20;

#if defined(__SANITIZE_ADDRESS__)
/// The leak checker reads what is still held when the program ends.
constexpr bool kTearDownAtQuit = true;
#else
constexpr bool kTearDownAtQuit = false;
#endif

}  // namespace
#endif

int main(int argc, char** argv) {
  // Every message of the game and the platform goes to the terminal.
  app::TerminalReport terminal;
  platform::ScopedReportSink reports(terminal);
  std::vector<std::string> arguments(argv + 1, argv + argc);
  const app::ParsedCommandLine parsed = app::parseCommandLine(arguments);
  if (!parsed.ok()) {
    platform::report(parsed.error);
    return 2;
  }
  const app::Options& options = parsed.options;
  if (options.command == app::Options::Command::Sim ||
      options.command == app::Options::Command::Play) {
    app::quit_signals::install();
  }
  // Found at run time, never compiled in: a program moved, installed or built
  // from another copy of the sources reads the assets that go with it.
  std::filesystem::path assets;
  if (options.command == app::Options::Command::Sim ||
      options.command == app::Options::Command::Play ||
      options.command == app::Options::Command::CheckLevels ||
      options.command == app::Options::Command::LevelMap) {
    const app::AssetSearch search =
        app::findAssets(options.assetsDir, std::getenv(app::kAssetsVariable), app::programFolder());
    if (!search.ok()) {
      platform::report(search.error);
      return 1;
    }
    assets = search.found;
  }
  switch (options.command) {
    case app::Options::Command::Help:
      std::fputs(app::helpText().c_str(), stdout);
      return 0;
    case app::Options::Command::Version:
      std::printf("squadrun %s\n", SR_VERSION);
      return 0;
    case app::Options::Command::CheckLevels:
      return app::checkLevels(assets, std::cout,
                              {.play = options.playLevels,
                               .onlyTemplate = options.playTemplate,
                               .replay = options.playReplay,
                               .complete = app::kShippedLevelsComplete});
    case app::Options::Command::LevelMap:
      return app::writeLevelMap(assets, options.mapTemplate, options.mapPath, std::cout);
    case app::Options::Command::Sim:
      return app::runSim(options, assets);
    case app::Options::Command::Play: {
#if defined(__EMSCRIPTEN__)
      // This build runs under node for the web build's checks; the game
      // itself plays in the browser page.
      platform::report("this build has no window; play the web page ('make serve-web')");
      return 1;
#else
      // The process loads one library at a time, and starts no thread while
      // one loads: SDL's, and the display and input libraries it pulls in,
      // load before the threads below start.
      app::SdlHost::loadLibrary();
      // Readied next, while the rest of the start goes on (before SDL's
      // library it would slow its loading, which maps and writes pages too).
      app::StartHeap heap(kStartHeapBytes);
      // The host, and with it the window and its GL context, outlives the
      // game: the game's GL objects go while their context is still there.
      app::SdlHost host;
      app::GameApp game(options, nullptr, assets);
      // SDL's subsystems start on this thread, one after another: the
      // vibration's once the first frame is on screen (the settings ask
      // whether there is one when they open).
      auto rumble = std::make_unique<app::SdlRumble>();
      app::SdlRumble& vibration = *rumble;
      game.runtime().useRumble(std::move(rumble));
      // The sound device opens on a thread of its own once the window is
      // open: opening loads the sound servers' libraries, which would hold up
      // the window's loading and every thread started meanwhile.
      game.runtime().openSoundDeviceLater();
      host.afterFirstFrame([&vibration, &heap] {
        vibration.open();
        heap.giveBackUnused();
      });
      // The store, the sounds, the scene and the first frame's game logic
      // need no window: they are done while this thread opens one and readies
      // GL, and init waits for them.
      game.initInBackground();
      platform::gl::GlRenderBackend::Settings settings;
      settings.shaderDir = (assets / "shaders").string();
      settings.fontAtlasPath = app::fontAtlasFileOf(options).string();
      settings.programCacheFolder = app::programCacheOf(options).string();
      // The first frame's later passes are readied while its shadow map draws.
      settings.warmPassesOnFirstFrame = true;
      // Nor does the label font, read on its own thread meanwhile.
      std::string fontError;
      auto font = std::async(std::launch::async, [&settings, &fontError] {
        return platform::gl::GlRenderBackend::loadFont(settings, fontError);
      });
      std::string error;
      const bool opened = host.open(options.windowWidth, options.windowHeight, error);
      if (opened) {
        game.runtime().openSoundDevice();
      }
      settings.font = font.get();
      if (!opened) {
        platform::report(error);
        return 1;
      }
      if (settings.font == nullptr) {
        platform::report(fontError);
        return 1;
      }
      auto backend = platform::gl::GlRenderBackend::create(std::move(settings), error);
      if (backend == nullptr) {
        platform::report(error);
        return 1;
      }
      game.replaceBackend(std::move(backend));
      const int code = host.run(game);
      if (!kTearDownAtQuit) {
        // The run ended with the app's shutdown, which saved the progress:
        // the system takes back the memory, the GL context, the window and
        // the sound device at once, where taking the scene, GL's driver and
        // SDL apart one by one would take longer than the whole quit of a
        // bare SDL program.
        std::fflush(nullptr);
        std::_Exit(code);
      }
      return code;
#endif
    }
  }
  return 1;
}
