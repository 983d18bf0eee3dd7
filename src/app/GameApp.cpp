#include "app/GameApp.h"

#include <cstdio>

#include "platform/core/Report.h"
#include "platform/data/BoundedFile.h"
#include "platform/data/SceneManager.h"

namespace app {

GameApp::GameApp(const Options& options, std::unique_ptr<platform::RenderBackend> backend,
                 std::filesystem::path assetsRoot)
    : runtime_(options, std::move(assetsRoot)),
      backend_(backend != nullptr ? std::move(backend)
                                  : std::make_unique<platform::NullRenderBackend>()),
      width_(options.windowWidth),
      height_(options.windowHeight),
      bot_(Bot::Settings{options.autoplaySteers, options.autoplayBuys}),
      framesToShow_(options.framesToShow) {}

GameApp::~GameApp() {
  if (starting_.valid()) {
    starting_.wait();
  }
}

void GameApp::initInBackground() {
  starting_ = std::async(std::launch::async, [this] {
    if (!start()) {
      return false;
    }
    firstStep_ = FirstStep{step(0.0), runtime_.input().screen()};
    return true;
  });
}

bool GameApp::init() {
  return starting_.valid() ? starting_.get() : start();
}

bool GameApp::start() {
  const Options& options = runtime_.options();
  if (!options.scriptPath.empty()) {
    std::string text;
    std::string error;
    if (!platform::readBoundedFile(options.scriptPath, kMaxScriptBytes, text, error)) {
      platform::report("cannot read the script: " + error);
      return false;
    }
    ParsedScript parsed = parseInputScript(text);
    if (!parsed.ok()) {
      platform::report(options.scriptPath + ":" + parsed.error);
      return false;
    }
    script_ = std::make_unique<ScriptPlayer>(std::move(parsed.events));
  }
  platform::Screen& screen = runtime_.input().screen();
  screen.width = width_;
  screen.height = height_;
  if (script_ != nullptr || options.autoplay) {
    runtime_.setInputSources([this] { feedScriptedInput(); });
  }
  return runtime_.start();
}

void GameApp::feedScriptedInput() {
  const platform::Scene* current = runtime_.scene();
  if (current == nullptr) {
    return;
  }
  const auto door = [this](const AppEvent& e) { return event(e); };
  if (script_ != nullptr && failure_.empty()) {
    const std::string error =
        script_->deliverDue(current->clock().time(), runtime_.input().screen(), door);
    if (!error.empty()) {
      failure_ = runtime_.options().scriptPath + ": " + error;
    }
  }
  if (runtime_.options().autoplay) {
    bot_.play(*current, runtime_.scenes().loads(), runtime_.input().screen(), door);
  }
}

bool GameApp::step(double seconds) {
  const std::uint64_t loadsBefore = runtime_.scenes().loads();
  runtime_.frame(seconds);
  if (!failure_.empty()) {
    quit_ = true;
  }
  if (awaitingResume_) {
    keepPauseOverlay();
  }
  // A scene loaded at the end of this frame holds its file's values until its
  // objects' first runs next frame (the level, the money, the squad's place):
  // the player keeps seeing the last picture of the old scene instead.
  return runtime_.scenes().loads() == loadsBefore;
}

namespace {

bool sameScreen(const platform::Screen& a, const platform::Screen& b) noexcept {
  return a.width == b.width && a.height == b.height && a.safeInsets == b.safeInsets;
}

}  // namespace

bool GameApp::frame(double seconds) {
  // The first frame's logic ran while the window opened, for this screen.
  const bool stepped =
      firstStep_.has_value() && sameScreen(firstStep_->screen, runtime_.input().screen());
  const bool drawable = stepped ? firstStep_->drawable : step(seconds);
  firstStep_.reset();
  if (background_ || !drawable || runtime_.scene() == nullptr) {
    return false;
  }
  backend_->drawFrame(*runtime_.scene(), runtime_.input().screen());
  // The host shows this frame before it asks whether to go on.
  if (framesToShow_ != 0 && ++framesDrawn_ >= framesToShow_) {
    quit_ = true;
  }
  return true;
}

bool GameApp::event(const AppEvent& event) {
  switch (event.kind) {
    case AppEvent::Kind::Quit:
      quit_ = true;
      break;
    case AppEvent::Kind::Background:
      // The clock stands still and progress is saved: phones kill apps in the background.
      background_ = true;
      firstStep_.reset();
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
      runtime_.input().screen().width = width_;
      runtime_.input().screen().height = height_;
      runtime_.input().screen().safeInsets = {event.safeInsets[0], event.safeInsets[1],
                                              event.safeInsets[2], event.safeInsets[3]};
      break;
    case AppEvent::Kind::PointerDown:
    case AppEvent::Kind::PointerMove:
    case AppEvent::Kind::PointerUp:
      pointer(event);
      break;
    case AppEvent::Kind::Press:
      return runtime_.pressButton(event.button);
  }
  return true;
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
  Pointer& p = runtime_.input().pointer();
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

void GameApp::replaceBackend(std::unique_ptr<platform::RenderBackend> backend) {
  backend_ =
      backend != nullptr ? std::move(backend) : std::make_unique<platform::NullRenderBackend>();
}

void GameApp::presented() {
  if (framesToShow_ != 0 && framesDrawn_ == framesToShow_ && !shownReported_) {
    shownReported_ = true;
    std::printf("squadrun: %llu %s shown\n", static_cast<unsigned long long>(framesDrawn_),
                framesDrawn_ == 1 ? "frame" : "frames");
    std::fflush(stdout);
  }
}

void GameApp::shutdown() {
  runtime_.finish();
}

}  // namespace app
