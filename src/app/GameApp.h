#pragma once

#include <cstdint>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <string>

#include "app/App.h"
#include "app/Bot.h"
#include "app/CommandLine.h"
#include "app/GameRuntime.h"
#include "app/InputScript.h"
#include "app/PauseOverlay.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"
#include "platform/input/Screen.h"
#include "platform/render/RenderBackend.h"

namespace app {

/// The game as an App: a GameRuntime (store, scenes, input) and the backend
/// that draws its scene. The host feeds it events and frame times; the
/// script (`--script`) and the bot (`--autoplay`) feed theirs through the same
/// `event`, at the start of each frame.
///
/// Going to the background stops the clock and saves; coming back shows the
/// pause overlay, and the clock stays stopped until its button is pressed.
class GameApp final : public App {
 public:
  /// `assetsRoot` is the folder of scenes, materials and shaders.
  GameApp(const Options& options, std::unique_ptr<platform::RenderBackend> backend,
          std::filesystem::path assetsRoot);

  ~GameApp() override;
  GameApp(const GameApp&) = delete;
  GameApp& operator=(const GameApp&) = delete;

  /// Reads the script, if any, and starts the runtime; after
  /// `initInBackground`, waits for that start and answers as it did.
  bool init() override;
  /// Starts the runtime (store, sound, scene) on a second thread and runs
  /// the first frame's game logic there too, at 0 s, for the screen the app
  /// was made with: none of it needs a window, so it is done while the host
  /// opens one. The first `frame` then only draws, unless the screen has
  /// changed since (the window's drawable came out another size) or the app
  /// went to the background meanwhile: then it runs its frame as any other.
  /// Nothing but `replaceBackend` and the runtime's `openSoundDevice` may
  /// touch the app until `init` has answered.
  void initInBackground();
  /// Not drawn when the frame loaded a scene: none of the new scene's objects
  /// has started yet, so the frame after it is the new scene's first picture.
  bool frame(double seconds) override;
  bool event(const AppEvent& event) override;
  /// With `--frames N`, says on standard output when the Nth frame is on
  /// screen, for whoever times the start.
  void presented() override;
  void shutdown() override;
  [[nodiscard]] bool wantsToQuit() const override { return quit_; }

  [[nodiscard]] platform::Scene& scene() noexcept { return *runtime_.scene(); }
  [[nodiscard]] GameRuntime& runtime() noexcept { return runtime_; }
  [[nodiscard]] bool inBackground() const noexcept { return background_; }
  /// Back on screen, waiting for the pause overlay's button.
  [[nodiscard]] bool awaitingResume() const noexcept { return awaitingResume_; }
  [[nodiscard]] platform::RenderBackend& backend() noexcept { return *backend_; }
  /// Why the run stopped early (a script line that failed), or empty.
  [[nodiscard]] const std::string& failure() const noexcept { return failure_; }
  /// Draws with `backend` from the next frame on (a browser's GL context that
  /// came back after it was lost); null draws nothing.
  void replaceBackend(std::unique_ptr<platform::RenderBackend> backend);

 private:
  void pointer(const AppEvent& event);
  void keepPauseOverlay();
  /// The script's and the bot's input of the frame about to run.
  void feedScriptedInput();
  bool start();
  /// The frame's game logic: the runtime's frame and what follows it. False
  /// when the frame loaded a scene (and so is not drawn).
  bool step(double seconds);

  /// The first frame's logic, run in the background, and the screen it saw.
  struct FirstStep {
    bool drawable = false;
    platform::Screen screen;
  };

  GameRuntime runtime_;
  std::unique_ptr<platform::RenderBackend> backend_;
  int width_;
  int height_;
  bool background_ = false;
  bool awaitingResume_ = false;
  platform::Ref<PauseOverlay> overlay_;
  std::unique_ptr<ScriptPlayer> script_;
  Bot bot_;
  std::string failure_;
  bool quit_ = false;
  std::uint64_t framesToShow_;  // 0: no limit
  std::uint64_t framesDrawn_ = 0;
  bool shownReported_ = false;
  std::optional<FirstStep> firstStep_;
  /// Last, so that it is waited for before anything it uses goes.
  std::future<bool> starting_;
};

}  // namespace app
