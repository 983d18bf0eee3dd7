#include "app/CheckLevels.h"

#include <algorithm>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "app/GameRuntime.h"
#include "platform/core/Scene.h"
#include "platform/data/AssetLibrary.h"
#include "platform/data/Resources.h"
#include "platform/data/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/render/RenderAssets.h"
#include "platform/store/MemorySettingsStore.h"

namespace app {

namespace {

/// The level numbers that have a template file, in order.
std::vector<int> levelNumbers(const std::filesystem::path& folder) {
  std::vector<int> numbers;
  std::error_code error;
  const std::regex name("Level([0-9]+)\\.json");
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    std::smatch match;
    const std::string file = entry.path().filename().string();
    if (std::regex_match(file, match, name) && match[1].length() < 9) {
      numbers.push_back(std::stoi(match[1].str()));
    }
  }
  std::sort(numbers.begin(), numbers.end());
  return numbers;
}

}  // namespace

int checkLevels(const std::filesystem::path& assetsRoot, std::ostream& report) {
  registerAllComponents();
  platform::AssetLibrary assets;
  platform::registerRenderAssets(assets, assetsRoot);
  platform::Resources resources(assetsRoot, &assets);
  bool ok = true;

  // The game scene first, as the game loads it: its layer names serve the level
  // templates. Loading makes its objects but runs no frame of it.
  // The scene's creation calls read progress: a fresh store in memory keeps
  // the player's own out of the check.
  platform::MemorySettingsStore store;
  platform::Input input;
  platform::SceneManager scenes(resources);
  scenes.setSceneSetup([&](platform::Scene& scene) {
    scene.provide<platform::SettingsStore>(store);
    scene.provide(input);
  });
  scenes.setReport([](const platform::LoadReport&) {});
  scenes.setScenePath(0, assetsRoot / "scenes" / "game.json");
  const platform::LoadReport gameReport = scenes.load(0);
  if (gameReport.ok()) {
    report << "ok    scenes/game.json\n";
  } else {
    ok = false;
    report << "FAULT scenes/game.json\n" << gameReport.text();
  }

  const std::vector<int> numbers = levelNumbers(assetsRoot / "resources" / "Levels");
  if (numbers.empty()) {
    report << "FAULT there is no level template in resources/Levels\n";
    return 1;
  }
  for (int number : numbers) {
    const std::string path = "Levels/Level" + std::to_string(number);
    const platform::TemplateLoad load = resources.load(path);
    if (load) {
      report << "ok    " << path << "\n";
    } else {
      ok = false;
      report << "FAULT " << path << "\n" << load.report.text();
    }
  }
  if (std::find(numbers.begin(), numbers.end(), 1) == numbers.end()) {
    ok = false;
    report << "FAULT there is no Levels/Level1, which stands in for every missing template\n";
  }
  report << (ok ? "every level loads\n" : "some levels have faults\n");
  return ok ? 0 : 1;
}

}  // namespace app
