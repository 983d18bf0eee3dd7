#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace game {

/// Turns a steering direction into motion of the player object.
class Movement : public platform::Behaviour {
  SR_COMPONENT(Movement, platform::Behaviour)

 public:
  virtual void Move(platform::Vec3 direction) = 0;
  virtual void StopMovement() = 0;
  virtual void StartMovement() = 0;

 protected:
  /// The active speeds start as the configured ones.
  void onCreate() override { StartMovement(); }
};

}  // namespace game
