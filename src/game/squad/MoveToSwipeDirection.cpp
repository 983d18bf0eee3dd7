/*
 * Steers by the gap between the held pointer and a point that trails it in viewport space.
 */
#include "game/squad/MoveToSwipeDirection.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Scene.h"
#include "platform/input/Input.h"

namespace game {

using platform::Vec3;

void MoveToSwipeDirection::describe(platform::TypeBuilder<MoveToSwipeDirection>& type) {
  type.field("swiperStopTolerance", &MoveToSwipeDirection::swiperStopTolerance);
  type.field("endPointSpeed", &MoveToSwipeDirection::endPointSpeed);
}

void MoveToSwipeDirection::onFirstRun() {
  endPoint = Vec3(0.0f);
  cam = platform::Camera::main(scene());
}

float MoveToSwipeDirection::GetSwipeSpeed(float start, float end) const noexcept {
  const float gap = start - end;
  // The sign survives, so a pointer to the right of the trailing point steers positive; a gap
  // equal to the tolerance still counts as zero.
  return std::abs(gap) > swiperStopTolerance ? gap : 0.0f;
}

Vec3 MoveToSwipeDirection::pointerViewportPoint() const noexcept {
  const platform::Input& input = platform::Input::of(scene());
  const platform::Vec2 p = input.pointer().position();
  const float near = cam ? cam->nearClipPlane : 0.0f;
  return platform::screenToViewport({p.x, p.y, near}, input.screen());
}

Vec3 MoveToSwipeDirection::CalculateDirection() {
  const platform::Pointer& pointer = platform::Input::of(scene()).pointer();
  if (pointer.wentDown()) {
    startPoint = pointerViewportPoint();
    // Both points start together, so a press opens no gap against the place where the last drag
    // ended.
    endPoint = startPoint;
  }
  if (!pointer.held()) {
    return Vec3(0.0f);
  }
  const Vec3 p = pointerViewportPoint();
  inputSpeed = GetSwipeSpeed(p.x, endPoint.x);  // the trailing point before it moves
  startPoint = p;
  // With a rate of 10 and a 0.02 s frame, t is 0.2 and a gap of 0.5 shrinks to 0.4. The upper
  // bound keeps a long frame from carrying the point past the pointer.
  const float t = std::clamp(endPointSpeed * deltaTime(), 0.0f, 1.0f);
  endPoint = endPoint + (p - endPoint) * t;
  return {inputSpeed, 0.0f, 0.0f};
}

}  // namespace game
