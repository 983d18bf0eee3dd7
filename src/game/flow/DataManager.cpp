#include "game/flow/DataManager.h"

namespace game {

void DataManager::describe(platform::TypeBuilder<DataManager>& type) {
  type.field("greenGateMaterial", &DataManager::greenGateMaterial);
  type.field("transparentGreenMaterial", &DataManager::transparentGreenMaterial);
  type.field("redGateMaterial", &DataManager::redGateMaterial);
  type.field("transparentRedMaterial", &DataManager::transparentRedMaterial);
  type.field("mainCanvasTransform", &DataManager::mainCanvasTransform);
  type.field("gateMessage", &DataManager::gateMessage);
  type.field("cubesMterials", &DataManager::cubesMterials).markRequired();
  type.field("blockStackMaterials", &DataManager::blockStackMaterials);
  type.field("ringMaterials", &DataManager::ringMaterials);
  type.field("crackedRingMaterials", &DataManager::crackedRingMaterials);
  type.field("multiplyGreen", &DataManager::multiplyGreen);
  type.field("divideRed", &DataManager::divideRed);
}

DataManager::MaterialRef DataManager::letterMaterial(std::int32_t letterIndex) const noexcept {
  if (cubesMterials.empty()) {
    return nullptr;
  }
  const auto count = static_cast<std::int64_t>(cubesMterials.size());
  // Letter indexes are never negative; should one be, it still lands inside the list.
  std::int64_t entry = static_cast<std::int64_t>(letterIndex) % count;
  if (entry < 0) {
    entry += count;
  }
  return cubesMterials[static_cast<std::size_t>(entry)];
}

}  // namespace game
