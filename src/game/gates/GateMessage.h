#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/time/Routine.h"
#include "platform/ui/Text.h"

namespace game {

/// The floating text of a taken upgrade gate ("+10 DAMAGE", "DUAL SHOT"), a
/// copy of the registry's template placed on the main canvas by the gate,
/// which sets its text and colour before it first runs. From its first run it
/// swells to 1.15 over 0.35 s, settles to 1 by 0.49 s, holds until 0.65 s,
/// then loses a tenth of its opacity every 0.1 s and is removed 1.65 s after
/// its first run. It stays where it was placed; several can be on screen at once.
class GateMessage final : public platform::Behaviour {
  SR_COMPONENT(GateMessage, platform::Behaviour)

 public:
  static constexpr float kSwellScale = 1.15f;
  static constexpr float kSwellSeconds = 0.35f;
  static constexpr float kSettleSeconds = 0.14f;
  static constexpr double kHoldSeconds = 0.65;  // from the start of the swell
  static constexpr int kFadeSteps = 10;
  static constexpr float kFadeStep = 0.1f;
  static constexpr double kFadeStepSeconds = 0.1;

  /// The label on the message's own object; taken at the first run.
  platform::Ref<platform::Text> myText;

  static void describe(platform::TypeBuilder<GateMessage>& type);

 protected:
  void onFirstRun() override;

 private:
  platform::Routine shakeScale();
  platform::Routine fade();

  double shownAt_ = 0.0;  // game time of the first run: every step is timed from it
};

}  // namespace game
