#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/time/Routine.h"

namespace game {

/// Grows its object from nothing to the scale the scene gives it, with one
/// small overshoot, when it first runs: a piece that starts hidden pops up the
/// moment it is shown, as the finish line's banner and confetti cannons do
/// when the squad crosses it. A piece with a `showSeconds` shrinks away again
/// after that long and is switched off, so that it never stands between the
/// camera and the squad for long.
class PopIn final : public platform::Behaviour {
  SR_COMPONENT(PopIn, platform::Behaviour)

 public:
  /// Seconds from nothing to full size (scene data).
  float seconds = 0.45f;
  /// Seconds it stays at full size before it shrinks away; 0 keeps it (scene data).
  float showSeconds = 0.0f;

  static void describe(platform::TypeBuilder<PopIn>& type);

 protected:
  void onFirstRun() override;

 private:
  /// The pop, the stay and, with a `showSeconds`, the way out (the routine "popIn").
  platform::Routine popIn(platform::Vec3 full);
};

}  // namespace game
