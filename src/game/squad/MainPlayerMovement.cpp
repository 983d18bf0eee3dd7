/*
 * Drives the player's rigid body by overwriting its velocity on each move, with working copies of
 * the configured speeds that stopping zeroes and starting restores.
 */
#include "game/squad/MainPlayerMovement.h"

#include "platform/core/Object.h"
#include "platform/tween/Tweens.h"

namespace game {

void MainPlayerMovement::describe(platform::TypeBuilder<MainPlayerMovement>& type) {
  type.field("tempHorizontalSpeed", &MainPlayerMovement::tempHorizontalSpeed);
  type.field("tempVerticleSpeed", &MainPlayerMovement::tempVerticleSpeed);
}

void MainPlayerMovement::onFirstRun() {
  rb = getComponent<platform::Rigidbody>();
}

void MainPlayerMovement::Move(platform::Vec3 direction) {
  if (platform::Rigidbody* body = rb.get()) {
    // Zero vertical speed on every step: the squad never builds up a fall while it runs.
    body->setVelocity({direction.x * horizontalSpeed, 0.0f, verticleSpeed});
  }
}

void MainPlayerMovement::StopMovement() {
  horizontalSpeed = 0.0f;
  verticleSpeed = 0.0f;
  if (platform::Rigidbody* body = rb.get()) {
    body->setVelocity({0.0f, 0.0f, 0.0f});
  }
}

void MainPlayerMovement::StartMovement() {
  // Only the speeds change here; the body stays at rest until the next Move writes a velocity.
  horizontalSpeed = tempHorizontalSpeed;
  verticleSpeed = tempVerticleSpeed;
}

void MainPlayerMovement::amendSpeed(float val) {
  // The target is fixed at the call: at speed 5, a val of 2 eases to 7, and a val of -2 to 3.
  platform::tweenFloat(*this, &MainPlayerMovement::getVerticleSpeed,
                       &MainPlayerMovement::setVerticleSpeed, verticleSpeed + val, 0.5f);
}

}  // namespace game
