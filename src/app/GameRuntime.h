#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/CommandLine.h"
#include "app/InputScript.h"
#include "app/TraceFile.h"
#include "platform/data/AssetLibrary.h"
#include "platform/data/Resources.h"
#include "platform/data/SceneManager.h"
#include "platform/store/SettingsStore.h"

namespace app {

/// Everything a run of the game needs besides a window: the settings store in
/// the data folder, assets and templates, the scene manager with the game
/// scene, scripted input, the trace. The window host and the headless runner
/// both drive one of these.
class GameRuntime {
 public:
  GameRuntime(Options options, std::filesystem::path assetsRoot);
  GameRuntime(const GameRuntime&) = delete;
  GameRuntime& operator=(const GameRuntime&) = delete;
  ~GameRuntime();

  /// Opens the store, applies --set, loads the scene. False, with the reason
  /// already on standard error, when the run cannot start.
  bool start();
  /// One frame: scripted input, the pointer latched, button presses, the frame
  /// phases, a requested scene load.
  void frame(double seconds);
  /// The app left the screen: the clock stops and the store is flushed.
  void enterBackground();
  void enterForeground();
  /// A normal end: the store is flushed.
  void finish();

  /// Why the run stopped early (a script line that failed), or empty.
  [[nodiscard]] const std::string& failure() const noexcept { return failure_; }
  [[nodiscard]] platform::Scene* scene() const noexcept { return scenes_->current(); }
  [[nodiscard]] platform::SceneManager& scenes() noexcept { return *scenes_; }
  [[nodiscard]] platform::SettingsStore& store() noexcept { return *store_; }
  [[nodiscard]] platform::AssetLibrary& assets() noexcept { return assets_; }
  [[nodiscard]] platform::Resources& resources() noexcept { return *resources_; }
  [[nodiscard]] const Options& options() const noexcept { return options_; }

  /// The end state as JSON: time, store, the game's state and, unless left
  /// out, every object's described fields under "scene".
  [[nodiscard]] nlohmann::ordered_json dump(bool withScene = true) const;

 private:
  void pollInput();
  void autoplay(platform::Scene& current);
  [[nodiscard]] std::filesystem::path sceneFile() const;

  Options options_;
  std::filesystem::path assetsRoot_;
  std::unique_ptr<platform::SettingsStore> store_;
  platform::AssetLibrary assets_;
  std::unique_ptr<platform::Resources> resources_;
  std::unique_ptr<platform::SceneManager> scenes_;
  std::unique_ptr<ScriptPlayer> script_;
  std::unique_ptr<TraceFile> trace_;
  std::string failure_;
  bool background_ = false;
  const platform::Scene* autoplayScene_ = nullptr;  // the scene the bot last saw load
  double autoplayLoadedAt_ = 0.0;
};

/// Makes every component of the platform and the game known to scene data.
void registerAllComponents();

}  // namespace app
