/*
 * Runs one endless coroutine that mirrors the element's anchored x with a new tween on each pass.
 */
#include "game/ui/uiAnimation.h"

#include "platform/core/Object.h"
#include "platform/time/RoutineSystem.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/RectTransform.h"

namespace game {

void uiAnimation::onFirstRun() {
  platform::startRoutine(*this, "verticalSlide", verticalSlide());
}

platform::Routine uiAnimation::verticalSlide() {
  while (true) {
    if (platform::RectTransform* element = getComponent<platform::RectTransform>()) {
      // Read again on each pass, so the target flips: 120 goes to -120, then -120 to 120.
      const float x = element->getAnchoredPosition().x;
      platform::tweenVec2(*element, &platform::RectTransform::getAnchoredPosition,
                          &platform::RectTransform::setAnchoredPosition, platform::Vec2(-x, 0.0f),
                          kSwingSeconds, platform::Axes::X)
          .setId(object());
    }
    // Longer than the tween, so x is read at rest; a value read mid-swing would shorten the next
    // swing.
    co_await platform::wait(kSwingPeriod);
  }
}

}  // namespace game
