/*
 * Publishes the scene's shared materials and recycles the floating gate messages. onFirstRun
 * stocks gateMessages_ with inactive copies; takeGateMessage hands out the first inactive one and
 * makes another only when it finds none. A copy's active flag is its sole in-use mark, so no call
 * is needed to give it back.
 */
#include "game/flow/DataManager.h"

#include "game/common/CycledPick.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"

namespace game {

void DataManager::describe(platform::TypeBuilder<DataManager>& type) {
  type.field("greenGateMaterial", &DataManager::greenGateMaterial).markRequired();
  type.field("transparentGreenMaterial", &DataManager::transparentGreenMaterial).markRequired();
  type.field("redGateMaterial", &DataManager::redGateMaterial).markRequired();
  type.field("transparentRedMaterial", &DataManager::transparentRedMaterial).markRequired();
  type.field("mainCanvasTransform", &DataManager::mainCanvasTransform).markRequired();
  type.field("gateMessage", &DataManager::gateMessage).markRequired();
  type.field("cubesMterials", &DataManager::cubesMterials).markRequired();
  type.field("blockStackMaterials", &DataManager::blockStackMaterials).markRequired();
  type.field("ringMaterials", &DataManager::ringMaterials).markRequired();
  type.field("crackedRingMaterials", &DataManager::crackedRingMaterials).markRequired();
  type.field("multiplyGreen", &DataManager::multiplyGreen).markRequired();
  type.field("divideRed", &DataManager::divideRed).markRequired();
}

DataManager::MaterialRef DataManager::letterMaterial(std::int32_t letterIndex) const noexcept {
  const MaterialRef* picked = cycledPick(cubesMterials, letterIndex);
  // Returned by value, so the caller shares ownership of the material.
  return picked != nullptr ? *picked : nullptr;
}

void DataManager::onFirstRun() {
  // Room for 8 entries, twice the initial stock, so the first four extra messages do not grow the
  // vector.
  gateMessages_.reserve(2 * kGateMessagesAhead);
  for (std::size_t i = 0; i < kGateMessagesAhead; ++i) {
    // Null means there is no template, so further rounds would make nothing either.
    if (makeGateMessage() == nullptr) {
      return;
    }
  }
}

platform::Object* DataManager::takeGateMessage() {
  for (const platform::Ref<platform::Object>& message : gateMessages_) {
    // Nothing is reserved here: until the caller activates the copy, the next call can return the
    // same one.
    if (platform::Object* free = message.get(); free != nullptr && !free->activeSelf()) {
      return free;
    }
  }
  return makeGateMessage();
}

platform::Object* DataManager::makeGateMessage() {
  const platform::Object* original = gateMessage.get();
  if (original == nullptr) {
    return nullptr;
  }
  // Made inactive within one batch, so that no creation call runs before the
  // message is shown: it starts its animation each time it turns live.
  platform::Scene::Batch batch(scene());
  platform::Object& copy = scene().instantiate(*original);
  copy.setActive(false);
  copy.setParent(mainCanvasTransform.get(), true);
  // Held as a Ref, so a message that is gone reads as null and takeGateMessage passes over it.
  gateMessages_.emplace_back(copy);
  return &copy;
}

}  // namespace game
