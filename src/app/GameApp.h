#pragma once

#include <memory>

#include "app/App.h"
#include "app/CommandLine.h"
#include "platform/core/Scene.h"
#include "platform/render/RenderBackend.h"
#include "platform/time/FrameLoop.h"

namespace app {

/// The game as an App: owns the running scene, its frame loop and the backend
/// that draws it.
class GameApp final : public App {
 public:
  explicit GameApp(Options options, std::unique_ptr<platform::RenderBackend> backend = nullptr);

  bool init() override;
  void frame(double seconds) override;
  void event(const AppEvent& event) override;
  void shutdown() override;
  [[nodiscard]] bool wantsToQuit() const override { return quit_; }

  [[nodiscard]] platform::Scene& scene() noexcept { return *scene_; }
  [[nodiscard]] bool inBackground() const noexcept { return background_; }

 private:
  Options options_;
  std::unique_ptr<platform::RenderBackend> backend_;
  std::unique_ptr<platform::Scene> scene_;
  platform::FrameLoop loop_;
  int width_;
  int height_;
  bool background_ = false;
  bool quit_ = false;
};

}  // namespace app
