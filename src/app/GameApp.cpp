#include "app/GameApp.h"

#include "platform/input/Input.h"

namespace app {

GameApp::GameApp(Options options, std::unique_ptr<platform::RenderBackend> backend,
                 std::filesystem::path assetsRoot)
    : runtime_(options, std::move(assetsRoot)),
      backend_(backend != nullptr ? std::move(backend)
                                  : std::make_unique<platform::NullRenderBackend>()),
      width_(options.windowWidth),
      height_(options.windowHeight) {}

bool GameApp::init() {
  platform::Screen& screen = platform::Input::instance().screen();
  screen.width = width_;
  screen.height = height_;
  return runtime_.start();
}

void GameApp::frame(double seconds) {
  runtime_.frame(seconds);
  if (!runtime_.failure().empty()) {
    quit_ = true;
  }
  if (awaitingResume_) {
    keepPauseOverlay();
  }
  if (!background_ && runtime_.scene() != nullptr) {
    backend_->drawFrame(*runtime_.scene(), platform::Input::instance().screen());
  }
}

void GameApp::event(const AppEvent& event) {
  switch (event.kind) {
    case AppEvent::Kind::Quit:
      quit_ = true;
      break;
    case AppEvent::Kind::Background:
      // The clock stands still and progress is saved: phones kill apps in the background.
      background_ = true;
      runtime_.enterBackground();
      break;
    case AppEvent::Kind::Foreground:
      // The runtime stays in the background, its clock stopped, until the
      // player says to go on.
      if (background_) {
        background_ = false;
        awaitingResume_ = true;
        keepPauseOverlay();
      }
      break;
    case AppEvent::Kind::Resize:
      width_ = event.width;
      height_ = event.height;
      platform::Input::instance().screen().width = width_;
      platform::Input::instance().screen().height = height_;
      break;
    case AppEvent::Kind::PointerDown:
    case AppEvent::Kind::PointerMove:
    case AppEvent::Kind::PointerUp:
      pointer(event);
      break;
  }
}

void GameApp::keepPauseOverlay() {
  if (PauseOverlay* overlay = overlay_.get(); overlay != nullptr && overlay->resumed()) {
    // Hidden at once, so that the frame after the press shows the game.
    overlay->object().setActive(false);
    overlay->object().destroy();
    overlay_ = nullptr;
    awaitingResume_ = false;
    runtime_.enterForeground();
    return;
  }
  // A scene replaced while waiting took its overlay with it.
  if (!overlay_ && runtime_.scene() != nullptr) {
    overlay_ = PauseOverlay::show(*runtime_.scene());
  }
}

void GameApp::pointer(const AppEvent& event) {
  using platform::Pointer;
  Pointer& p = platform::Input::instance().pointer();
  const Pointer::Source source = event.finger ? Pointer::Source::Finger : Pointer::Source::Mouse;
  // Hosts count from the top left; the game's screen points from the bottom left.
  const platform::Vec2 at(event.x, static_cast<float>(height_) - event.y);
  if (event.kind == AppEvent::Kind::PointerDown) {
    p.press(source, event.pointerId, at);
  } else if (event.kind == AppEvent::Kind::PointerMove) {
    p.move(source, event.pointerId, at);
  } else {
    p.release(source, event.pointerId, at);
  }
}

void GameApp::shutdown() {
  runtime_.finish();
}

}  // namespace app
