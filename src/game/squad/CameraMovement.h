#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace game {

/// Keeps the camera at a fixed offset from the player object. It follows in
/// the late per-frame calls, after everything else has moved this frame, so
/// the squad never jitters against the view.
class CameraMovement final : public platform::Behaviour {
  SR_COMPONENT(CameraMovement, platform::Behaviour)

 public:
  platform::Ref<platform::Object> target;
  /// Camera position minus target position, in world units.
  platform::Vec3 offset{0.0f};

  static void describe(platform::TypeBuilder<CameraMovement>& type);

  /// Raises the camera by 3 and pitches it 45 degrees down over 0.5 s.
  void changeCameraAngle();

 protected:
  void onFirstRun() override;
  void onLateFrame() override;
};

}  // namespace game
