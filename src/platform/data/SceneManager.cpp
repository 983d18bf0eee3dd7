/*
 * Replaces the running scene with one built from a numbered file and drives its frames. The new
 * content is built in a scratch scene while the old scene is still in place, and only an
 * error-free build leads to the swap. Loads asked for during a frame wait in a single slot that is
 * emptied once the frame is over.
 */
#include "platform/data/SceneManager.h"

#include "platform/core/Assert.h"
#include "platform/core/FreeMemory.h"
#include "platform/core/Report.h"
#include "platform/core/Scene.h"
#include "platform/data/JsonText.h"
#include "platform/data/Resources.h"
#include "platform/data/SceneBuilder.h"
#include "platform/data/SceneCopy.h"
#include "platform/data/SceneLoader.h"

namespace platform {

SceneManager::SceneManager(Resources& resources)
    : resources_(resources), report_([](const LoadReport& report) {
        platform::report("the scene was not loaded:\n" + report.text());
      }) {}

SceneManager::~SceneManager() = default;

void SceneManager::setScenePath(int number, std::filesystem::path file) {
  paths_.insert_or_assign(number, std::move(file));
}

SceneManager* SceneManager::of(const Scene& scene) {
  return scene.service<SceneManager>();
}

LoadReport SceneManager::load(int number) {
  LoadReport report;
  // During a frame the load becomes a request and the returned report is empty, so a report
  // without errors doesn't prove here that the scene has changed.
  if (!SR_CHECK(!inFrame_, "a scene cannot be replaced during its own frame; use requestLoad")) {
    requestLoad(number);
    return report;
  }
  const auto path = paths_.find(number);
  if (path == paths_.end()) {
    DataError error;
    error.file = "scene " + std::to_string(number);
    error.message = "no file is set for scene number " + std::to_string(number);
    report.add(std::move(error));
  } else {
    const std::filesystem::path file =
        path->second.is_absolute() ? path->second : resources_.assetsRoot() / path->second;
    const std::string fileName = path->second.generic_string();
    std::string text;
    nlohmann::json document;
    Scene scratch(Scene::Mode::Templates);
    if (readTextFile(file, fileName, text, report) && parseJson(text, fileName, document, report)) {
      DataContext context{&resources_, resources_.assets(), nullptr};
      SceneBuilder builder(fileName, scratch, context, report);
      // Prefabs of the scene take its layer names; a scene that fails gives them back.
      const LayerTable previousNames = resources_.layerNames();
      // The layer table is read before any object, so that the names are already in the resources
      // when building the objects brings in prefabs.
      if (builder.readLayerTable(document)) {
        if (builder.hasLayerNames()) {
          resources_.setLayerNames(builder.layers());
        }
        builder.buildObjects(document);
      }
      if (!report.ok()) {
        resources_.setLayerNames(previousNames);
      } else {
        // The old scene goes first, so that its objects' last calls come before
        // the new scene's first ones and its memory is free for the new one.
        Clock clock;
        if (current_ != nullptr) {
          // The clock has to be taken over before the reset destroys the scene that owns it. On a
          // first load the fresh clock is used instead.
          clock.continueFrom(current_->clock());
          current_.reset();
          returnFreeMemory();  // the old level's busiest moment need not stay resident
        }
        current_ = std::make_unique<Scene>();
        ++loads_;
        // Code in the scene asks for loads and templates through these.
        current_->provide(*this);
        current_->provide(resources_);
        // Services, setup, clock, layers and the scene number are all in place before the copy,
        // since the creation calls of the new objects run there and may ask for any of them.
        if (setup_) {
          setup_(*current_);
        }
        current_->clock().continueFrom(clock);
        if (builder.hasLayerTable()) {
          current_->layers() = builder.layers();
        }
        currentNumber_ = number;
        copyScene(scratch, *current_);
      }
    }
  }
  if (!report.ok() && report_) {
    report_(report);
  }
  return report;
}

int SceneManager::runFrame(double seconds) {
  int steps = 0;
  if (current_ != nullptr) {
    inFrame_ = true;
    steps = loop_.runFrame(*current_, seconds);
    // Cleared before the requested load is applied, or load would turn it into a request again and
    // the scene would never change.
    inFrame_ = false;
  }
  applyRequestedLoad();
  return steps;
}

void SceneManager::applyRequestedLoad() {
  if (!requested_.has_value()) {
    return;
  }
  const int number = *requested_;
  // Emptied before loading, so that a request made by the new scene's creation calls is kept for
  // the next time rather than wiped.
  requested_.reset();
  static_cast<void>(load(number));
}

}  // namespace platform
