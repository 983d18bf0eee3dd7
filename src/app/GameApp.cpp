#include "app/GameApp.h"

namespace app {

GameApp::GameApp(Options options, std::unique_ptr<platform::RenderBackend> backend)
    : options_(std::move(options)),
      backend_(backend != nullptr ? std::move(backend)
                                  : std::make_unique<platform::NullRenderBackend>()),
      width_(options_.windowWidth),
      height_(options_.windowHeight) {}

bool GameApp::init() {
  scene_ = std::make_unique<platform::Scene>();
  return true;
}

void GameApp::frame(double seconds) {
  loop_.runFrame(*scene_, seconds);
  if (!background_) {
    backend_->drawFrame(*scene_, width_, height_);
  }
}

void GameApp::event(const AppEvent& event) {
  switch (event.kind) {
    case AppEvent::Kind::Quit:
      quit_ = true;
      break;
    case AppEvent::Kind::Background:
      // The game clock stands still while nobody sees the game.
      background_ = true;
      scene_->clock().setPaused(true);
      break;
    case AppEvent::Kind::Foreground:
      background_ = false;
      scene_->clock().setPaused(false);
      break;
    case AppEvent::Kind::Resize:
      width_ = event.width;
      height_ = event.height;
      break;
    case AppEvent::Kind::PointerDown:
    case AppEvent::Kind::PointerMove:
    case AppEvent::Kind::PointerUp:
      break;
  }
}

void GameApp::shutdown() {
  scene_.reset();
}

}  // namespace app
