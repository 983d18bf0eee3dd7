/*
 * Swings a hand sideways on a sine curve until a drag or the finish line switches the object off.
 * The first run stores the resting x that later frames add their offset to; on any level but the
 * first, or without a game manager, it switches the object off instead.
 */
#include "game/ui/FirstLevelHint.h"

#include <cmath>
#include <numbers>

#include "game/flow/GameManager.h"
#include "game/squad/PlayerController.h"
#include "platform/core/Object.h"
#include "platform/input/Input.h"

namespace game {

void FirstLevelHint::describe(platform::TypeBuilder<FirstLevelHint>& type) {
  type.field("hand", &FirstLevelHint::hand).markRequired();
  type.field("slideWidth", &FirstLevelHint::slideWidth);
  type.field("slidePeriod", &FirstLevelHint::slidePeriod);
  type.field("dragDistance", &FirstLevelHint::dragDistance);
}

void FirstLevelHint::onFirstRun() {
  const GameManager* manager = GameManager::instance.get();
  if (manager == nullptr || manager->level != 1) {
    object().setActive(false);
    return;
  }
  if (const platform::RectTransform* h = hand.get()) {
    restX_ = h->anchoredPosition.x;
  }
}

void FirstLevelHint::onFrame() {
  const PlayerController* squad = PlayerController::instance.get();
  if (squad != nullptr && squad->finishLineCrossed) {
    object().setActive(false);  // the steering lesson ends with the run
    return;
  }
  const platform::Input& input = platform::Input::of(scene());
  const platform::Pointer& pointer = input.pointer();
  if (pointer.wentDown()) {
    down_ = true;
    downAt_ = pointer.position();
  }
  // The distance scales with the screen: at 0.04, a screen 1000 wide needs 40 sideways, in either
  // direction, from where the press began.
  if (down_ && pointer.held() &&
      std::abs(pointer.position().x - downAt_.x) >=
          dragDistance * static_cast<float>(input.screen().width)) {
    object().setActive(false);
    return;
  }
  down_ = down_ && pointer.held();

  elapsed_ += deltaTime();
  if (platform::RectTransform* h = hand.get(); h != nullptr && slidePeriod > 0.0f) {
    // With a period of 1.6 s, 0.4 s is a quarter turn: the sine is 1 and the hand stands at its
    // rest plus slideWidth.
    const float phase = 2.0f * std::numbers::pi_v<float> * elapsed_ / slidePeriod;
    h->anchoredPosition.x = restX_ + slideWidth * std::sin(phase);
  }
}

}  // namespace game
