#pragma once

#include <filesystem>

#include "platform/data/AssetLibrary.h"
#include "platform/data/DataError.h"
#include "platform/data/Resources.h"
#include "platform/data/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/store/MemorySettingsStore.h"

namespace app {

/// The game scene loaded as the game loads it, for the tools that look at
/// level templates: its layer names serve the templates, its player says
/// where the squad starts. Loading makes its objects but runs no frame of
/// it; its creation calls read progress from a fresh store in memory, which
/// keeps the player's own out of the tools.
class LevelToolScene {
 public:
  explicit LevelToolScene(const std::filesystem::path& assetsRoot);
  LevelToolScene(const LevelToolScene&) = delete;
  LevelToolScene& operator=(const LevelToolScene&) = delete;

  /// How loading "scenes/game.json" went.
  [[nodiscard]] const platform::LoadReport& loaded() const noexcept { return loaded_; }
  /// The game scene, when it loaded far enough to have one.
  [[nodiscard]] const platform::Scene* scene() const noexcept { return scenes_.current(); }
  /// The templates, read as the game reads them.
  [[nodiscard]] platform::Resources& resources() noexcept { return resources_; }

 private:
  platform::AssetLibrary assets_;
  platform::Resources resources_;
  platform::MemorySettingsStore store_;
  platform::Input input_;
  platform::SceneManager scenes_;
  platform::LoadReport loaded_;
};

}  // namespace app
