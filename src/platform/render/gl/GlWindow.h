#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

struct SDL_Window;

namespace platform::gl {

struct GlWindowSettings {
  std::string title = "Squad Run";
  /// Size in screen points; on a high-DPI screen the drawable has more pixels.
  int width = 540;
  int height = 960;
  bool resizable = true;
  bool highDpi = true;
  /// Not shown on screen (tests, screenshots); with the offscreen driver
  /// nothing is shown anyway.
  bool hidden = false;
  bool vsync = true;
  /// Samples per pixel for smooth edges; falls back to 0 when not available.
  int samples = 4;
};

/// A window (or, with SDL's offscreen video driver, a drawable without a
/// display) with a current OpenGL ES 3.0 context. One at a time.
class GlWindow {
 public:
  /// Opens it; null with the reason in `error` when there is no display and
  /// no offscreen driver, or no OpenGL ES 3.0 context can be made.
  [[nodiscard]] static std::unique_ptr<GlWindow> open(const GlWindowSettings& settings,
                                                      std::string& error);
  ~GlWindow();
  GlWindow(const GlWindow&) = delete;
  GlWindow& operator=(const GlWindow&) = delete;

  /// Shows the frame drawn since the last swap.
  void swap() noexcept;
  /// The drawable in pixels, which is what GL draws into.
  void drawableSize(int& width, int& height) const noexcept;
  [[nodiscard]] std::uint32_t windowId() const noexcept;
  [[nodiscard]] SDL_Window* sdlWindow() const noexcept { return window_; }
  /// SDL's video driver: "x11", "wayland", "offscreen", ...
  [[nodiscard]] std::string_view videoDriver() const noexcept;
  /// The GL version and renderer, as GL names them.
  [[nodiscard]] const std::string& glDescription() const noexcept { return description_; }

 private:
  GlWindow() = default;

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  std::string description_;
};

}  // namespace platform::gl
