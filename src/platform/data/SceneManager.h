#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/data/DataError.h"
#include "platform/time/FrameLoop.h"

namespace platform {

class Resources;
class Scene;

/// Holds the running scene and loads scenes by number: scene 0 is the game
/// scene. Loading a scene replaces the current one and continues its game
/// clock; a load asked for during a frame happens at the end of that frame.
/// A scene file with errors never replaces the current scene. Every scene it
/// loads is provided with the manager and its resources (`Scene::service`).
class SceneManager {
 public:
  /// Scene files are read with `resources` for prefabs and its assets.
  explicit SceneManager(Resources& resources);
  SceneManager(const SceneManager&) = delete;
  SceneManager& operator=(const SceneManager&) = delete;
  ~SceneManager();

  /// The file of scene `number`; a relative path is taken from the assets root.
  void setScenePath(int number, std::filesystem::path file);
  /// Runs on every new scene before its objects are made: the place to add
  /// the systems its components look for (physics, timing, tweens).
  void setSceneSetup(std::function<void(Scene&)> setup) { setup_ = std::move(setup); }
  /// Where a failed load is told besides its report; the report hook unless set.
  void setReport(std::function<void(const LoadReport&)> report) { report_ = std::move(report); }

  /// Loads scene `number` now, in place of the current one. On an error the
  /// current scene stays and the report says what is wrong. Not from inside a
  /// frame of the current scene: code in the scene calls requestLoad.
  LoadReport load(int number);
  /// Asks for scene `number` afresh at the end of this frame (what a button
  /// does); a second request in the same frame replaces the first.
  void requestLoad(int number) { requested_ = number; }
  [[nodiscard]] bool loadRequested() const noexcept { return requested_.has_value(); }

  /// Runs one frame of `seconds` on the current scene, then a requested load.
  /// Returns the physics steps run.
  int runFrame(double seconds);
  /// Carries out a requested load; for hosts that run the frame phases themselves.
  void applyRequestedLoad();

  [[nodiscard]] Scene* current() const noexcept { return current_.get(); }
  /// The number of the current scene, or -1 before the first load.
  [[nodiscard]] int currentNumber() const noexcept { return currentNumber_; }
  /// How many scenes this manager has put in place: what tells one scene
  /// load from the next (a new scene may well take the old one's address).
  [[nodiscard]] std::uint64_t loads() const noexcept { return loads_; }
  [[nodiscard]] Resources& resources() const noexcept { return resources_; }
  [[nodiscard]] FrameLoop& frameLoop() noexcept { return loop_; }

  /// The manager that made `scene`, or null: how a behaviour asks for a load.
  [[nodiscard]] static SceneManager* of(const Scene& scene);

 private:
  Resources& resources_;
  std::map<int, std::filesystem::path> paths_;
  std::function<void(Scene&)> setup_;
  std::function<void(const LoadReport&)> report_;
  std::unique_ptr<Scene> current_;
  int currentNumber_ = -1;
  std::uint64_t loads_ = 0;
  std::optional<int> requested_;
  bool inFrame_ = false;
  FrameLoop loop_;
};

}  // namespace platform
