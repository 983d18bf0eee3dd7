#pragma once

#include "platform/core/Component.h"
#include "platform/core/FieldDescription.h"
#include "platform/core/Math.h"

namespace platform {

namespace physics_detail {
struct BodyRecord;
class BulletWorld;
}  // namespace physics_detail

/// A physics body. The box colliders on its object and its descendants form one
/// compound body that moves as a whole.
///
/// A dynamic body is moved by the world: gravity, its velocity and contacts; its
/// pose is written back to the object's transform after every physics step. A
/// kinematic body is moved by its transform only and pushes dynamic bodies
/// aside. Writing the transform of either kind moves the body.
///
/// Every setting takes effect at the next physics step. Bodies never fall
/// asleep. Destroying the component takes the body out of the contacts at once
/// and out of the simulation at the next step; the object and its colliders stay
/// (as static colliders).
class Rigidbody final : public Component {
  SR_COMPONENT(Rigidbody, Component)

 public:
  ~Rigidbody() override;
  static void describe(TypeBuilder<Rigidbody>& type);

  /// World units per second. Of a dynamic body, as the last step left it (gravity
  /// included) or as last set; a kinematic body keeps it but does not use it.
  [[nodiscard]] const Vec3& velocity() const noexcept { return velocity_; }
  /// Refuses a velocity that is not finite.
  void setVelocity(const Vec3& velocity) noexcept;
  /// Changes the velocity by impulse / mass (newton seconds); refuses a
  /// non-finite impulse.
  void addImpulse(const Vec3& impulse) noexcept;

  [[nodiscard]] bool useGravity() const noexcept { return useGravity_; }
  /// Whether the world's gravity pulls this body.
  void setUseGravity(bool useGravity) noexcept;

  [[nodiscard]] bool isKinematic() const noexcept { return isKinematic_; }
  void setKinematic(bool kinematic) noexcept;

  /// A body with frozen rotation never turns by physics; turning its transform
  /// still turns it. On by default: nothing in the game tumbles.
  [[nodiscard]] bool freezeRotation() const noexcept { return freezeRotation_; }
  void setFreezeRotation(bool freeze) noexcept;

  /// Kilograms; refuses anything not finite and positive.
  [[nodiscard]] float mass() const noexcept { return mass_; }
  void setMass(float mass) noexcept;

 protected:
  void onEnable() override;
  void onDestroy() override;

 private:
  friend class physics_detail::BulletWorld;

  Vec3 velocity_{0.0f};
  float mass_ = 1.0f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  bool freezeRotation_ = true;
  bool velocityChanged_ = false;
  bool settingsChanged_ = false;
  physics_detail::BodyRecord* record_ = nullptr;  // set while the world holds it
};

}  // namespace platform
