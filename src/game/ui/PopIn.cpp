/*
 * Shrinks the object to a thousandth of its scene scale, tweens it back up and, when a stay is
 * set, down again before switching it off. The full scale is read before the routine starts, since
 * the routine overwrites it.
 */
#include "game/ui/PopIn.h"

#include "platform/core/Object.h"
#include "platform/time/RoutineSystem.h"
#include "platform/tween/Tweens.h"

namespace game {

namespace {

/// A scale of exactly 0 would leave the piece without a direction to light.
constexpr float kStartScale = 1e-3f;

}  // namespace

void PopIn::describe(platform::TypeBuilder<PopIn>& type) {
  type.field("seconds", &PopIn::seconds);
  type.field("showSeconds", &PopIn::showSeconds);
}

void PopIn::onFirstRun() {
  platform::startRoutine(*this, "popIn", popIn(transform().localScale()));
}

platform::Routine PopIn::popIn(platform::Vec3 full) {
  transform().setLocalScale(full * kStartScale);
  platform::tweenLocalScale(object(), full, seconds)
      .setEase(platform::Ease::OutBack)
      .setId(object());
  if (showSeconds <= 0.0f) {
    co_return;
  }
  // The wait covers the growth as well: 0.45 s of growth and a stay of 2 s make 2.45 s.
  co_await platform::wait(static_cast<double>(seconds + showSeconds));
  platform::tweenLocalScale(object(), full * kStartScale, seconds)
      .setEase(platform::Ease::InBack)
      .setId(object());
  co_await platform::wait(static_cast<double>(seconds));
  object().setActive(false);
}

}  // namespace game
