#pragma once

// The game world with what the finish needs: a ground floor with the platform
// end under it, a bonus row and a ring template, ring colours and an ending
// shooter on a podium.

#include "game/flow/Ring.h"
#include "game/support/GameWorld.h"
#include "game/targets/HexBlock.h"

namespace gametest {

/// Six ring colours and six cracked ones, told apart by their blue.
inline std::vector<std::shared_ptr<Material>> ringColours(float red) {
  std::vector<std::shared_ptr<Material>> colours;
  for (int i = 0; i < 6; ++i) {
    colours.push_back(Material::make({red, 0.5f, 0.1f * static_cast<float>(i), 1.0f}));
  }
  return colours;
}

struct FinishWorld : GameWorld {
  Object* ground = nullptr;
  Object* platformEnd = nullptr;
  Object* ending = nullptr;
  game::ShootManager* champion = nullptr;
  Object* bonusRow = nullptr;
  Object* ring = nullptr;

  void buildFinish() {
    build();
    Scene::Batch load(scene);
    bonusRow = &templates.createObject("BonusRow");
    for (int slot = 0; slot < 3; ++slot) {
      Object& holder = templates.createObject("Slot", bonusRow);
      holder.transform().setLocalPosition({2.6f * static_cast<float>(slot - 1), 0.0f, 0.0f});
      Object& block = templates.createObject("Block", &holder);
      block.setTag("Hexagon");
      block.addComponent<game::HexBlock>();
    }
    ring = &templates.createObject("Ring");
    ring->setTag("Ring");
    ring->addComponent<MeshRenderer>();
    ring->addComponent<BoxCollider>().setTrigger(true);
    auto& made = ring->addComponent<game::Ring>();
    made.vText = &templates.createObject("Value", ring).addComponent<TextLabel>();
    Object& burst = templates.createObject("Confetti", ring);
    burst.setActive(false);
    made.confetis.emplace_back(burst);

    ground = &scene.createObject("GroundFloor");
    ground->transform().setPosition({0.0f, 0.0f, 50.0f});
    platformEnd = &scene.createObject("PlatformEnd", ground);
    platformEnd->setTag("PlatformEnd");
    platformEnd->transform().setLocalPosition({0.0f, 1.0f, 20.0f});
    platformEnd->addComponent<BoxCollider>().setTrigger(true);
    ending = &scene.createObject("Ending");
    ending->setActive(false);
    champion = &makeMember(*ending, 0);

    registry->ringMaterials = ringColours(0.2f);
    registry->crackedRingMaterials = ringColours(0.8f);
    game->bonusPrefab = bonusRow;
    game->ringPrefab = ring;
    game->groundFloor = ground;
    game->platformEnd = platformEnd;
    game->ringFallEndingObjects = {ending};
  }

  /// The copies of a template in play, in the order they were made: the
  /// rings made ahead of time for the column wait inactive until it is built.
  [[nodiscard]] std::vector<Object*> copiesOf(std::string_view name) const {
    std::vector<Object*> found;
    for (Object* root : scene.roots()) {
      if (root->name() == name && root->activeSelf()) {
        found.push_back(root);
      }
    }
    return found;
  }

  /// The finish line of the loaded level template.
  [[nodiscard]] Object& finishLine() const { return *scene.findWithTag("FinishLine"); }
};

}  // namespace gametest
