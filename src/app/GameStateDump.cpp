/*
 * Reads the live game objects and writes what they hold into a JSON dump, changing nothing in the
 * game. It reaches them through four shared instances: the game flow, the squad, the object pool
 * and the shop. Each is used only if it exists and belongs to the scene being dumped; otherwise
 * its keys are missing, not zero, so a reader must allow for their absence.
 */
#include "app/GameStateDump.h"

#include <string>

#include "game/flow/GameManager.h"
#include "game/shooting/ObjectPooler.h"
#include "game/shooting/ShootManager.h"
#include "game/squad/PlayerController.h"
#include "game/ui/UpgradeManager.h"
#include "platform/core/Scene.h"

namespace app {

namespace {

// Counts the parents too: a panel that is itself active under an inactive parent is not shown. A
// missing object is not shown either.
bool shown(const platform::Ref<platform::Object>& object) {
  return object && object->activeInHierarchy();
}

// A missing label reads as "", the same as a label with no text.
std::string textOf(const platform::Ref<platform::Text>& label) {
  return label ? label->text : "";
}

/// One shop card as the player reads it, and whether its button takes a tap.
nlohmann::ordered_json card(const game::UpgradeCard& shown) {
  // A card without a button is reported as not buyable.
  return {{"level", textOf(shown.levelText)},
          {"nextLevel", textOf(shown.nextLevelText)},
          {"price", textOf(shown.priceText)},
          {"buyable", shown.button && shown.button->interactable}};
}

}  // namespace

void addGameState(const platform::Scene& scene, nlohmann::ordered_json& dump) {
  // The shared instances belong to the scene that made them last; a dump of
  // another scene (a template check) has none.
  const game::GameManager* flow = game::GameManager::instance.get();
  // Compares addresses, so it must be this very scene, not one with equal contents. The null test
  // comes first and guards the call.
  if (flow != nullptr && &flow->scene() == &scene) {
    dump["level"] = flow->level;
    dump["template"] = flow->loadedTemplate;
    dump["labels"] = {{"level", flow->levelText ? flow->levelText->text : ""},
                      {"nextLevel", flow->nextLevelText ? flow->nextLevelText->text : ""}};
    dump["panels"] = {{"start", shown(flow->startButton)},
                      {"gamePlay", shown(flow->gamePlayUiPanel)},
                      {"fail", shown(flow->failUiPanel)},
                      {"win", shown(flow->winUiPanel)},
                      {"upgrades", shown(flow->upgradeGroup)}};
  }
  const game::PlayerController* squad = game::PlayerController::instance.get();
  if (squad != nullptr && &squad->scene() == &scene) {
    dump["moneyValue"] = squad->moneyValue;
    dump["gemValue"] = squad->gemValue;
    dump["letterIndex"] = squad->letterIndex;
    dump["damageBonus"] = squad->damageBonus;
    dump["fireRate"] = squad->fireRate;
    dump["distance"] = squad->distance;
    dump["fireType"] = squad->fireType;
    const platform::Vec3 p = squad->transform().position();
    dump["player"] = {{"position", {p.x, p.y, p.z}}};
    nlohmann::ordered_json members = nlohmann::ordered_json::array();
    // Looks at direct children only, in their order, and passes over those without a ShootManager,
    // so the array can be shorter than the list of children.
    for (const platform::Object* child : squad->object().children()) {
      if (const auto* member = child->getComponent<game::ShootManager>()) {
        members.push_back({{"name", child->name()},
                           {"letterIndex", member->letterIndex},
                           {"damage", member->damage},
                           {"canShoot", member->canShoot}});
      }
    }
    dump["members"] = members;
  }
  const game::ObjectPooler* pool = game::ObjectPooler::SharedInstance.get();
  if (pool != nullptr && &pool->scene() == &scene) {
    int active = 0;
    for (const auto& pooled : pool->pooledObjects()) {
      // The whole && chain is the condition of the ?:, so each entry adds 1 or 0. With two active
      // bullets, one inactive bullet and one empty slot, the count is 2.
      active += pooled && pooled->activeInHierarchy() && pooled->compareTag("Bullet") ? 1 : 0;
    }
    dump["activeBullets"] = active;
  }
  const game::UpgradeManager* shop = game::UpgradeManager::instance.get();
  // The cards are read as currently displayed, so prices and levels come out as text, not numbers.
  if (shop != nullptr && &shop->scene() == &scene) {
    dump["shop"] = {{"fireRate", card(shop->fireRateCard())},
                    {"damage", card(shop->damageCard())},
                    {"index2048", card(shop->index2048Card())}};
  }
}

}  // namespace app
