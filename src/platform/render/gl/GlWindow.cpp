/*
 * Opens an SDL window with a current OpenGL ES 3.0 context and owns both until it is destroyed.
 * `open` works in a fixed order: SDL's library, the video subsystem, window and context together,
 * GL's functions, then a check of the version the driver reports. A failure at a later step relies
 * on the destructor to undo the earlier ones.
 */
#include "platform/render/gl/GlWindow.h"

#include "platform/render/gl/Sdl.h"

#include "platform/render/gl/Gl.h"

namespace platform::gl {

namespace {

std::string sdlError() {
  const char* message = SDL_GetError();
  return message != nullptr && *message != '\0' ? message : "no reason given";
}

// SDL reads these attributes when it creates the window and the context, so they must be set
// before each attempt. The reset drops what an earlier attempt asked for.
void requestContext(int samples) {
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
}

}  // namespace

std::unique_ptr<GlWindow> GlWindow::open(const GlWindowSettings& settings, std::string& error) {
  // SDL's functions are null pointers until this succeeds, so it comes before every other SDL
  // call.
  if (!sdl::open(error)) {
    error = "cannot open a window: " + error;
    return nullptr;
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = "cannot start video (" + sdlError() +
            "): no display, and no offscreen driver either; set SDL_VIDEODRIVER=offscreen "
            "to draw without a display";
    return nullptr;
  }
  // Made only once video has started: from here on each early return runs the destructor, whose
  // SDL_QuitSubSystem matches the SDL_InitSubSystem above.
  std::unique_ptr<GlWindow> window(new GlWindow());
  Uint32 flags = SDL_WINDOW_OPENGL;
  if (settings.resizable) {
    flags |= SDL_WINDOW_RESIZABLE;
  }
  if (settings.highDpi) {
    flags |= SDL_WINDOW_ALLOW_HIGHDPI;
  }
  flags |= settings.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  // Smooth edges when the driver has them, plain pixels when it has not.
  for (const int samples : {settings.samples, 0}) {
    // With the default of 4 samples the attempts are 4, then 0. The sample count is part of the
    // window's own pixel format, so each attempt needs a new window.
    requestContext(samples);
    window->window_ =
        SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         settings.width, settings.height, flags);
    if (window->window_ == nullptr) {
      error =
          "cannot open a window with OpenGL ES 3.0 on the '" +
          std::string(SDL_GetCurrentVideoDriver() != nullptr ? SDL_GetCurrentVideoDriver() : "?") +
          "' video driver (" + sdlError() + ")";
      continue;
    }
    window->context_ = SDL_GL_CreateContext(window->window_);
    if (window->context_ != nullptr) {
      break;
    }
    error = "cannot make an OpenGL ES 3.0 context on the '" + std::string(window->videoDriver()) +
            "' video driver (" + sdlError() + ")";
    SDL_DestroyWindow(window->window_);
    // Cleared so that neither the next attempt nor the destructor meets a destroyed window.
    window->window_ = nullptr;
    if (settings.samples == 0) {
      break;
    }
  }
  if (window->context_ == nullptr) {
    return nullptr;  // the destructor gives the video system back
  }
  // Needs the context to be current, which SDL_GL_CreateContext has seen to.
  if (std::string missing; !loadGl(SDL_GL_GetProcAddress, missing)) {
    error =
        "cannot draw on the '" + std::string(window->videoDriver()) + "' video driver: " + missing;
    return nullptr;
  }
  const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  window->description_ = std::string(version != nullptr ? version : "?") + " on " +
                         (renderer != nullptr ? renderer : "?");
  // "OpenGL ES 3.2 ..." passes, while "OpenGL ES 2.0 ..." or a desktop "4.6 ..." does not.
  if (version == nullptr ||
      std::string_view(version).find("OpenGL ES 3") == std::string_view::npos) {
    error = "the context is not OpenGL ES 3 but " + window->description_;
    return nullptr;
  }
  if (settings.vsync && SDL_GL_SetSwapInterval(-1) != 0) {
    SDL_GL_SetSwapInterval(1);  // adaptive sync is not everywhere
  } else if (!settings.vsync) {
    SDL_GL_SetSwapInterval(0);
  }
  // A failed first attempt leaves its message here even when the second one succeeds.
  error.clear();
  return window;
}

// Context before window before video, as each depends on the next. The null checks cover a window
// that `open` gave up on halfway.
GlWindow::~GlWindow() {
  if (context_ != nullptr) {
    SDL_GL_DeleteContext(context_);
  }
  if (window_ != nullptr) {
    SDL_DestroyWindow(window_);
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void GlWindow::swap() noexcept {
  SDL_GL_SwapWindow(window_);
}

void GlWindow::drawableSize(int& width, int& height) const noexcept {
  SDL_GL_GetDrawableSize(window_, &width, &height);
}

std::uint32_t GlWindow::windowId() const noexcept {
  return SDL_GetWindowID(window_);
}

std::string_view GlWindow::videoDriver() const noexcept {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver != nullptr ? driver : "";
}

}  // namespace platform::gl
