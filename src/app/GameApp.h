#pragma once

#include <filesystem>
#include <memory>

#include "app/App.h"
#include "app/CommandLine.h"
#include "app/GameRuntime.h"
#include "app/PauseOverlay.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"
#include "platform/render/RenderBackend.h"

namespace app {

/// The game as an App: a GameRuntime (store, scenes, input) and the backend
/// that draws its scene. The host feeds it events and frame times.
///
/// Going to the background stops the clock and saves; coming back shows the
/// pause overlay, and the clock stays stopped until its button is pressed.
class GameApp final : public App {
 public:
  /// `assetsRoot` is the folder of scenes, materials and shaders.
  GameApp(Options options, std::unique_ptr<platform::RenderBackend> backend,
          std::filesystem::path assetsRoot);

  bool init() override;
  void frame(double seconds) override;
  void event(const AppEvent& event) override;
  void shutdown() override;
  [[nodiscard]] bool wantsToQuit() const override { return quit_; }

  [[nodiscard]] platform::Scene& scene() noexcept { return *runtime_.scene(); }
  [[nodiscard]] GameRuntime& runtime() noexcept { return runtime_; }
  [[nodiscard]] bool inBackground() const noexcept { return background_; }
  /// Back on screen, waiting for the pause overlay's button.
  [[nodiscard]] bool awaitingResume() const noexcept { return awaitingResume_; }
  [[nodiscard]] platform::RenderBackend& backend() noexcept { return *backend_; }

 private:
  void pointer(const AppEvent& event);
  void keepPauseOverlay();

  GameRuntime runtime_;
  std::unique_ptr<platform::RenderBackend> backend_;
  int width_;
  int height_;
  bool background_ = false;
  bool awaitingResume_ = false;
  platform::Ref<PauseOverlay> overlay_;
  bool quit_ = false;
};

}  // namespace app
