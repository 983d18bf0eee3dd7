/*
 * Checks the names that join the game's component classes to scene files: first that the registry
 * finds types, fields and operations by name, then that the loader reports references a scene
 * leaves out. Both tests register the components themselves in the one global registry, so each
 * can run alone, and registering twice in a process has to work.
 */
#include <gtest/gtest.h>

#include "game/GameComponents.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Core.h"
#include "platform/data/SceneLoader.h"

namespace {

using platform::ComponentRegistry;

TEST(GameComponents, EveryGameClassIsKnownByNameWithItsSceneFields) {
  game::registerGameComponents();
  const ComponentRegistry& registry = ComponentRegistry::global();
  // These are lookup keys, odd spellings such as cubesMterials included, so renaming one in the
  // code alone cuts it off from the scenes that use it.
  struct Case {
    const char* type;
    const char* field;
  };
  // A few fields of each, spelled as the scenes spell them.
  for (const Case c :
       {Case{"GameManager", "rainConffetiPrefab"}, Case{"DataManager", "cubesMterials"},
        Case{"PlayerController", "moneyRewardForLevelCompletion"},
        Case{"MainPlayerMovement", "tempVerticleSpeed"},
        Case{"MoveToSwipeDirection", "swiperStopTolerance"}, Case{"CameraMovement", "target"},
        Case{"ShootManager", "singleShotTurrets"}, Case{"Bullet", "sharedMaterial"},
        Case{"ObjectPooler", "itemsToPool"}, Case{"UpgradeManager", "index2048UpgradeButton"},
        Case{"AlphaBarrier", "index"}, Case{"CheckPoint", "orphans"}}) {
    const platform::ComponentType* type = registry.find(c.type);
    // Ends the test on a missing type, since the field lookup goes through this pointer; a missing
    // field is only noted and the loop goes on.
    ASSERT_NE(type, nullptr) << c.type;
    EXPECT_NE(type->field(c.field), nullptr) << c.type << "." << c.field;
  }
  for (const char* name : {"HexBlock", "Enemy", "LevelFillBar", "Movement", "MoveToDirection"}) {
    EXPECT_NE(registry.find(name), nullptr) << name;
  }
  EXPECT_NE(registry.find("GameManager")->operation("StartGame"), nullptr);
  EXPECT_NE(registry.find("GameManager")->operation("reload"), nullptr);
}

TEST(GameComponents, TheLoaderNamesEveryRequiredReferenceAGameSceneLeavesOut) {
  game::registerGameComponents();
  platform::Scene scene;
  // Four objects whose components set no field at all. One load must gather every missing
  // reference, since the fifteen names below are looked for in a single report.
  const platform::LoadReport report = platform::loadScene(
      R"({"objects": [
        {"name": "Level", "components": [{"type": "GameManager"}]},
        {"name": "Data", "components": [{"type": "DataManager"}]},
        {"name": "Player", "components": [{"type": "PlayerController"}]},
        {"name": "Shop", "components": [{"type": "UpgradeManager"}]}
      ]})",
      "scenes/test.json", scene, {});
  ASSERT_FALSE(report.ok());
  const std::string text = report.text();
  for (const char* field :
       {"GameManager.mainPlayer", "GameManager.startButton", "GameManager.levelText",
        "GameManager.upgradeManager", "GameManager.bonusPrefab", "GameManager.ringPrefab",
        "GameManager.platformEnd", "GameManager.groundFloor", "DataManager.cubesMterials",
        "DataManager.ringMaterials", "PlayerController.gameManager",
        "PlayerController.moneyValueText", "UpgradeManager.damageUpgradeButton",
        "UpgradeManager.index2048UpgradeMoney", "UpgradeManager.starsParticles"}) {
    EXPECT_NE(text.find(field), std::string::npos) << field << " in\n" << text;
  }
  EXPECT_EQ(scene.objectCount(), 0u) << "nothing of a faulty scene goes in";
}

}  // namespace
