#include "game/flow/DataManager.h"

#include "game/common/CycledPick.h"

namespace game {

void DataManager::describe(platform::TypeBuilder<DataManager>& type) {
  type.field("greenGateMaterial", &DataManager::greenGateMaterial);
  type.field("transparentGreenMaterial", &DataManager::transparentGreenMaterial);
  type.field("redGateMaterial", &DataManager::redGateMaterial);
  type.field("transparentRedMaterial", &DataManager::transparentRedMaterial);
  type.field("mainCanvasTransform", &DataManager::mainCanvasTransform);
  type.field("gateMessage", &DataManager::gateMessage);
  type.field("cubesMterials", &DataManager::cubesMterials).markRequired();
  type.field("blockStackMaterials", &DataManager::blockStackMaterials).markRequired();
  type.field("ringMaterials", &DataManager::ringMaterials);
  type.field("crackedRingMaterials", &DataManager::crackedRingMaterials);
  type.field("multiplyGreen", &DataManager::multiplyGreen);
  type.field("divideRed", &DataManager::divideRed);
}

DataManager::MaterialRef DataManager::letterMaterial(std::int32_t letterIndex) const noexcept {
  const MaterialRef* picked = cycledPick(cubesMterials, letterIndex);
  return picked != nullptr ? *picked : nullptr;
}

}  // namespace game
