#include "app/GameApp.h"

#include <cstdio>

#include "app/Showcase.h"
#include "platform/data/SceneLoader.h"
#include "platform/fx/MeshFracture.h"
#include "platform/input/Input.h"
#include "platform/render/RenderAssets.h"
#include "platform/render/RenderComponents.h"

namespace app {

GameApp::GameApp(Options options, std::unique_ptr<platform::RenderBackend> backend,
                 std::filesystem::path assetsRoot)
    : options_(std::move(options)),
      backend_(backend != nullptr ? std::move(backend)
                                  : std::make_unique<platform::NullRenderBackend>()),
      assetsRoot_(std::move(assetsRoot)),
      width_(options_.windowWidth),
      height_(options_.windowHeight) {
  // Phase 1 of every frame: the pointer reports since the last frame become this frame's state.
  loop_.setInputPoll([] { platform::Input::instance().pointer().latchFrame(); });
}

bool GameApp::init() {
  platform::registerRenderComponents();
  platform::registerFxComponents();
  registerShowcaseComponents();
  scene_ = std::make_unique<platform::Scene>();
  platform::Screen& screen = platform::Input::instance().screen();
  screen.width = width_;
  screen.height = height_;
  std::string error;
  if (!loadScene(error)) {
    std::fprintf(stderr, "squadrun: %s\n", error.c_str());
    return false;
  }
  return true;
}

bool GameApp::loadScene(std::string& error) {
  // Until the game scene exists, the app shows what the platform can draw:
  // the showcase scene of the assets, or the one made in code without them.
  std::filesystem::path file = options_.scenePath;
  if (file.empty() && !assetsRoot_.empty()) {
    file = assetsRoot_ / "scenes" / "showcase.json";
  }
  if (file.empty()) {
    return buildShowcase(*scene_, error);
  }
  platform::registerRenderAssets(assets_, assetsRoot_);
  const platform::LoadReport report =
      platform::loadSceneFile(file, file.string(), *scene_, {nullptr, &assets_, nullptr});
  if (!report.ok()) {
    error = report.text();
    return false;
  }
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
      platform::Input::instance().pointer().cancel();
      flushSettings();
      break;
    case AppEvent::Kind::Foreground:
      background_ = false;
      scene_->clock().setPaused(false);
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

void GameApp::flushSettings() {}

void GameApp::shutdown() {
  flushSettings();
  scene_.reset();
}

}  // namespace app
