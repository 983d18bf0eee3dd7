#pragma once

#include "game/squad/Movement.h"
#include "platform/core/Ref.h"

namespace game {

/// A source of steering: works out a direction every frame and hands it to the
/// object's Movement every physics step. Starts disabled; the run enables it.
class MoveToDirection : public platform::Behaviour {
  SR_COMPONENT(MoveToDirection, platform::Behaviour)

 public:
  platform::Vec3 direction{0.0f};
  platform::Ref<Movement> movement;

  virtual platform::Vec3 CalculateDirection() = 0;

  void StartMoveToDirection() { setEnabled(true); }
  void StopMoveToDirection() { setEnabled(false); }

 protected:
  void onCreate() override { movement = getComponent<Movement>(); }
  void onFrame() override { direction = CalculateDirection(); }
  void onPhysicsStep() override {
    if (Movement* mover = movement.get()) {
      mover->Move(direction);
    }
  }
};

}  // namespace game
