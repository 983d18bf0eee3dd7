#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/ui/RectTransform.h"

namespace game {

/// The first level's lesson in its one gesture: a hand that slides left and
/// right over "DRAG TO STEER" until the player's first drag, then goes; at the
/// finish line at the latest, as the HUD does. It shows only on level 1, so never again once a
/// level has been won (winning stores level 2 or more).
class FirstLevelHint final : public platform::Behaviour {
  SR_COMPONENT(FirstLevelHint, platform::Behaviour)

 public:
  /// The hand that slides, inside this object.
  platform::Ref<platform::RectTransform> hand;
  /// How far the hand goes either side of its rest, in canvas units.
  float slideWidth = 200.0f;
  /// One slide there and back, in seconds.
  float slidePeriod = 1.6f;
  /// A drag is a held pointer that moved this far sideways, as a fraction of
  /// the screen's width.
  float dragDistance = 0.04f;

  static void describe(platform::TypeBuilder<FirstLevelHint>& type);

 protected:
  void onFirstRun() override;
  void onFrame() override;

 private:
  float restX_ = 0.0f;
  float elapsed_ = 0.0f;
  platform::Vec2 downAt_{0.0f};
  bool down_ = false;
};

}  // namespace game
