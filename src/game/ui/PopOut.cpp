/*
 * Tweens another object's scale down to a thousandth of its size, waits as long as the tween takes
 * and then switches that object off. A missing target ends the routine before anything starts.
 */
#include "game/ui/PopOut.h"

#include "platform/core/Object.h"
#include "platform/time/RoutineSystem.h"
#include "platform/tween/Tweens.h"

namespace game {

namespace {

/// A scale of exactly 0 would leave the piece without a direction to light.
constexpr float kEndScale = 1e-3f;

}  // namespace

void PopOut::describe(platform::TypeBuilder<PopOut>& type) {
  type.field("target", &PopOut::target).markRequired();
  type.field("seconds", &PopOut::seconds);
}

void PopOut::onFirstRun() {
  platform::startRoutine(*this, "popOut", popOut(target));
}

platform::Routine PopOut::popOut(platform::Ref<platform::Object> piece) {
  platform::Object* shown = piece.get();
  if (shown == nullptr) {
    co_return;
  }
  platform::tweenLocalScale(*shown, shown->transform().localScale() * kEndScale, seconds)
      .setEase(platform::Ease::InBack)
      .setId(*shown);
  co_await platform::wait(static_cast<double>(seconds));
  // The piece may have been destroyed during the wait, so the reference is resolved again instead
  // of reusing the old pointer.
  if ((shown = piece.get()) != nullptr) {
    shown->setActive(false);
  }
}

}  // namespace game
