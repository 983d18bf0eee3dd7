/*
 * Follows a target by the distance the scene was laid out with: the first run measures the offset,
 * and every late frame adds it to the target's current position. Without a target the camera stays
 * put.
 */
#include "game/squad/CameraMovement.h"

#include "platform/core/Object.h"
#include "platform/tween/Tweens.h"

namespace game {

void CameraMovement::describe(platform::TypeBuilder<CameraMovement>& type) {
  type.field("target", &CameraMovement::target).markRequired();
}

void CameraMovement::onFirstRun() {
  if (platform::Object* followed = target.get()) {
    offset = transform().position() - followed->transform().position();
  }
}

void CameraMovement::onLateFrame() {
  if (platform::Object* followed = target.get()) {
    transform().setPosition(followed->transform().position() + offset);
  }
}

void CameraMovement::changeCameraAngle() {
  // The next late frame applies the raised offset at once, while the pitch eases in.
  offset.y += 3.0f;
  platform::tweenRotation(object(), {45.0f, 0.0f, 0.0f}, 0.5f, platform::RotateMode::Shortest);
}

}  // namespace game
