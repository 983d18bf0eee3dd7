#pragma once

#include "game/squad/Movement.h"
#include "platform/core/Ref.h"
#include "platform/physics/Rigidbody.h"

namespace game {

/// Moves the player's body: forward at a constant speed, sideways by the
/// steering direction, and never downward while it is being moved.
class MainPlayerMovement final : public Movement {
  SR_COMPONENT(MainPlayerMovement, Movement)

 public:
  /// Sideways velocity per viewport unit of steering (scene data).
  float tempHorizontalSpeed = 0.0f;
  /// Forward speed in world units per second (scene data).
  float tempVerticleSpeed = 0.0f;
  float horizontalSpeed = 0.0f;
  float verticleSpeed = 0.0f;
  platform::Ref<platform::Rigidbody> rb;

  static void describe(platform::TypeBuilder<MainPlayerMovement>& type);

  void Move(platform::Vec3 direction) override;
  void StopMovement() override;
  void StartMovement() override;
  /// Eases the forward speed to its present value plus `val` over 0.5 s.
  void amendSpeed(float val);

  [[nodiscard]] float getVerticleSpeed() const noexcept { return verticleSpeed; }
  void setVerticleSpeed(float speed) noexcept { verticleSpeed = speed; }

 protected:
  void onFirstRun() override;
};

}  // namespace game
