#pragma once

#include "platform/core/Component.h"
#include "platform/core/FieldDescription.h"
#include "platform/core/Math.h"

namespace platform {

namespace physics_detail {
struct ColliderRecord;
class BulletWorld;
}  // namespace physics_detail

class Rigidbody;

/// A collision volume on a scene object. Colliders under a Rigidbody (on its
/// object or a descendant) move with that body; the others are static. A
/// trigger reports when something enters it and stops nothing.
///
/// Which colliders meet is decided by the layers of their objects and the
/// scene's layer matrix (Scene::layers()).
class Collider : public Component {
  SR_COMPONENT(Collider, Component)

 public:
  ~Collider() override;
  static void describe(TypeBuilder<Collider>& type);

  [[nodiscard]] bool isTrigger() const noexcept { return isTrigger_; }
  /// A trigger reports entries (onTrigger) and lets everything through.
  void setTrigger(bool trigger) noexcept;

  /// The body this collider moves with, as of the last physics step, or null
  /// when it is static (or not in the world).
  [[nodiscard]] Rigidbody* attachedRigidbody() const noexcept;

  /// Box centre and full size in the object's own space (before its scale).
  struct Box {
    Vec3 center{0.0f};
    Vec3 size{1.0f};
  };
  [[nodiscard]] virtual Box localBox() const noexcept = 0;
  /// A finite centre and a size above 0 on every axis: what the world accepts.
  [[nodiscard]] bool hasValidBox() const noexcept;

 protected:
  Collider() = default;

  void onEnable() override;
  void onDestroy() override;
  /// Tells the world that the shape changed; it is rebuilt before the next step.
  void markShapeChanged() noexcept { shapeChanged_ = true; }

 private:
  friend class physics_detail::BulletWorld;

  bool isTrigger_ = false;
  bool shapeChanged_ = false;
  physics_detail::ColliderRecord* record_ = nullptr;  // set while the world holds it
};

}  // namespace platform
