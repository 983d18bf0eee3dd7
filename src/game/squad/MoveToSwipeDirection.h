#pragma once

#include "game/squad/MoveToDirection.h"
#include "platform/render/Camera.h"

namespace game {

/// Steering by a finger drag: the sideways gap between the finger and a
/// trailing point that follows it. A quick drag opens a wide gap; a resting
/// finger lets the point catch up and the steering fade to exactly zero once
/// the gap is inside the dead zone. A tap alone never steers.
class MoveToSwipeDirection final : public MoveToDirection {
  SR_COMPONENT(MoveToSwipeDirection, MoveToDirection)

 public:
  /// Dead zone, in viewport units (scene data).
  float swiperStopTolerance = 0.0f;
  /// Rate per second at which the trailing point follows the finger (scene data).
  float endPointSpeed = 0.0f;
  platform::Vec3 startPoint{0.0f};
  platform::Vec3 endPoint{0.0f};
  float inputSpeed = 0.0f;
  platform::Ref<platform::Camera> cam;

  static void describe(platform::TypeBuilder<MoveToSwipeDirection>& type);

  platform::Vec3 CalculateDirection() override;

 protected:
  void onFirstRun() override;

 private:
  [[nodiscard]] float GetSwipeSpeed(float start, float end) const noexcept;
  [[nodiscard]] platform::Vec3 pointerViewportPoint() const noexcept;
};

}  // namespace game
