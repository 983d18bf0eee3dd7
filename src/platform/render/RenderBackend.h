#pragma once

#include <cstdint>
#include <string_view>

#include "platform/input/Screen.h"

namespace platform {

class Scene;
struct Image;

/// What draws a scene: the GL backend in a window or offscreen, or the null
/// backend of headless runs and tests. The app picks one at start.
class RenderBackend {
 public:
  virtual ~RenderBackend() = default;

  [[nodiscard]] virtual std::string_view name() const noexcept = 0;
  /// Draws one frame of the scene into a drawable of the screen's size in
  /// pixels, the user interface inside the screen's safe margins.
  virtual void drawFrame(const Scene& scene, const Screen& screen) = 0;
  /// The same on a screen without safe margins.
  void drawFrame(const Scene& scene, int width, int height) {
    drawFrame(scene, Screen{width, height, Vec4(0.0f)});
  }
  /// Reads back the frame last drawn; false when the backend keeps no pixels.
  virtual bool capture(Image& /*image*/) { return false; }
};

/// Draws nothing; counts frames so that hosts and tests can see it was driven.
class NullRenderBackend final : public RenderBackend {
 public:
  using RenderBackend::drawFrame;
  [[nodiscard]] std::string_view name() const noexcept override { return "null"; }
  void drawFrame(const Scene& /*scene*/, const Screen& /*screen*/) override { ++frames_; }
  [[nodiscard]] std::uint64_t frames() const noexcept { return frames_; }

 private:
  std::uint64_t frames_ = 0;
};

}  // namespace platform
