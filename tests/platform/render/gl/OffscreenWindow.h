#pragma once

#include <memory>
#include <string>

#include "platform/render/gl/GlWindow.h"

namespace render_test {

/// A hidden window for pixel tests: SDL's offscreen driver (set for every test)
/// on Mesa's software GL, without vsync or multisampling so that pixels are
/// exact. Null with the reason when this machine has no OpenGL ES 3.0.
inline std::unique_ptr<platform::gl::GlWindow> openOffscreenWindow(int width, int height,
                                                                   std::string& error) {
  platform::gl::GlWindowSettings settings;
  settings.width = width;
  settings.height = height;
  settings.hidden = true;
  settings.vsync = false;
  settings.samples = 0;
  return platform::gl::GlWindow::open(settings, error);
}

}  // namespace render_test
