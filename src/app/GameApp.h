#pragma once

#include <filesystem>
#include <memory>

#include "app/App.h"
#include "app/CommandLine.h"
#include "platform/core/Scene.h"
#include "platform/data/AssetLibrary.h"
#include "platform/render/RenderBackend.h"
#include "platform/time/FrameLoop.h"

namespace app {

/// The game as an App: owns the running scene, its frame loop and the backend
/// that draws it.
class GameApp final : public App {
 public:
  /// `assetsRoot` is the folder of scenes, materials and shaders; without one
  /// (tests) the showcase is built in code.
  explicit GameApp(Options options, std::unique_ptr<platform::RenderBackend> backend = nullptr,
                   std::filesystem::path assetsRoot = {});

  bool init() override;
  void frame(double seconds) override;
  void event(const AppEvent& event) override;
  void shutdown() override;
  [[nodiscard]] bool wantsToQuit() const override { return quit_; }

  [[nodiscard]] platform::Scene& scene() noexcept { return *scene_; }
  [[nodiscard]] bool inBackground() const noexcept { return background_; }
  [[nodiscard]] platform::RenderBackend& backend() noexcept { return *backend_; }

 private:
  /// Makes every write to the settings store durable: when the app leaves the
  /// screen (phones kill apps in the background) and at a normal quit. The
  /// store arrives with its module; until the app owns one this does nothing.
  void flushSettings();
  void pointer(const AppEvent& event);

  bool loadScene(std::string& error);

  Options options_;
  std::unique_ptr<platform::RenderBackend> backend_;
  std::filesystem::path assetsRoot_;
  platform::AssetLibrary assets_;
  std::unique_ptr<platform::Scene> scene_;
  platform::FrameLoop loop_;
  int width_;
  int height_;
  bool background_ = false;
  bool quit_ = false;
};

}  // namespace app
