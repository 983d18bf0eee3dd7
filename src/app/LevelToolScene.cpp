/*
 * Loads one scene in its constructor: types, assets, setup and path are all registered first,
 * because load(0) relies on them.
 */
#include "app/LevelToolScene.h"

#include "app/GameRuntime.h"
#include "platform/core/Scene.h"
#include "platform/render/RenderAssets.h"

namespace app {

LevelToolScene::LevelToolScene(const std::filesystem::path& assetsRoot)
    : resources_(assetsRoot, &assets_), scenes_(resources_) {
  registerAllComponents();
  platform::registerRenderAssets(assets_, assetsRoot);
  scenes_.setSceneSetup([this](platform::Scene& scene) {
    scene.provide<platform::SettingsStore>(store_);
    scene.provide(input_);
  });
  // Drops the callback's report; the one load returns is kept in loaded_.
  scenes_.setReport([](const platform::LoadReport&) {});
  scenes_.setScenePath(0, assetsRoot / "scenes" / "game.json");
  loaded_ = scenes_.load(0);
}

}  // namespace app
