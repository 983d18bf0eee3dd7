#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/time/Routine.h"
#include "platform/ui/Text.h"

namespace game {

/// The floating text of a taken upgrade gate ("+10 DAMAGE", "DUAL SHOT"), a
/// copy of the registry's template on the main canvas, taken from the
/// registry's messages by the gate, which sets its text and colour before it
/// turns it active. From then on it swells from the template's scale to 1.15
/// over 0.35 s, settles to 1 by 0.49 s, holds until 0.65 s, then loses a tenth
/// of its opacity every 0.1 s and goes 1.65 s after it was shown: it turns
/// inactive, free for the next gate. It stays where it was placed; several can
/// be on screen at once.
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

  /// The label on the message's own object; taken each time it is shown.
  platform::Ref<platform::Text> myText;

  static void describe(platform::TypeBuilder<GateMessage>& type);

 protected:
  void onCreate() override;
  void onEnable() override;

 private:
  platform::Routine shakeScale();
  platform::Routine fade();

  platform::Vec3 startScale_{1.0f};  // the template's: every showing swells from it
  double shownAt_ = 0.0;             // game time it was shown: every step is timed from it
};

}  // namespace game
