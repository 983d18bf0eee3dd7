/*
 * Derives a letter card's label, block values and body colour from one index. init stores that
 * index first, because initCard and the material lookup both read the field.
 */
#include "game/flow/AlphaBarrier.h"

#include "game/common/LabelText.h"
#include "game/common/LetterIndex.h"
#include "game/flow/BonusRules.h"
#include "game/flow/DataManager.h"
#include "game/targets/HexBlock.h"

namespace game {

void AlphaBarrier::describe(platform::TypeBuilder<AlphaBarrier>& type) {
  type.field("index", &AlphaBarrier::index);
  type.field("valueText", &AlphaBarrier::valueText);
  type.field("hexs", &AlphaBarrier::hexs);
  type.field("meshRenderer", &AlphaBarrier::meshRenderer);
}

void AlphaBarrier::init(std::int32_t val) {
  index = val;
  initCard();
  const DataManager* data = DataManager::instance.get();
  platform::MeshRenderer* body = meshRenderer.get();
  if (data != nullptr && body != nullptr) {
    // An empty result leaves the body with the material it already has.
    if (DataManager::MaterialRef colour = data->letterMaterial(index)) {
      body->setSharedMaterial(std::move(colour));
    }
  }
}

void AlphaBarrier::initCard() {
  showNumber(valueText, letterValue(index));
  // Index 3 shows 16 on the label and gives each block 2 x 100 x 4 = 800.
  const std::int32_t value = bonus::cardValue(index);
  for (const platform::Ref<HexBlock>& hex : hexs) {
    if (HexBlock* block = hex.get()) {
      block->value = value;
    }
  }
}

}  // namespace game
