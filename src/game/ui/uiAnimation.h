#pragma once

#include "platform/core/Behaviour.h"
#include "platform/time/Routine.h"

namespace game {

/// Swings its interface element from side to side for as long as it exists:
/// from its anchored x to -x over 2 s, a rest of 0.1 s, and back. An element
/// anchored at x = 0 stays where it is.
class uiAnimation final : public platform::Behaviour {
  SR_COMPONENT(uiAnimation, platform::Behaviour)

 public:
  static constexpr float kSwingSeconds = 2.0f;
  static constexpr double kSwingPeriod = 2.1;

  static void describe(platform::TypeBuilder<uiAnimation>& /*type*/) {}

  /// The swing, repeated until the element goes.
  platform::Routine verticalSlide();

 protected:
  void onFirstRun() override;
};

}  // namespace game
