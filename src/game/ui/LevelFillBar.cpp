/*
 * Measures the forward distance once, when GetTransforms hands over the two placements, then fills
 * the bar each frame with the player's z over that distance; until that call there is no player
 * and a frame changes nothing.
 */
#include "game/ui/LevelFillBar.h"

#include "platform/core/Object.h"

namespace game {

void LevelFillBar::GetTransforms(platform::Object& playerPosition,
                                 platform::Object& finishPosition) {
  _playerPos = playerPosition;
  _finPos = finishPosition;
  _distance = finishPosition.transform().position().z - playerPosition.transform().position().z;
}

void LevelFillBar::onFrame() {
  const platform::Object* player = _playerPos.get();
  platform::UiImage* bar = fillBar.get();
  if (player == nullptr || bar == nullptr) {
    return;
  }
  // The image holds the fraction within 0 to 1 when it draws.
  bar->setFillAmount(player->transform().position().z / _distance);
}

}  // namespace game
