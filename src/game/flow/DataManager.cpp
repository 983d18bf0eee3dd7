#include "game/flow/DataManager.h"

#include "game/common/CycledPick.h"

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
  return picked != nullptr ? *picked : nullptr;
}

}  // namespace game
