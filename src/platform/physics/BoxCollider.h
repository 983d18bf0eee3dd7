#pragma once

#include "platform/physics/Collider.h"

namespace platform {

/// A box collider: centre and size in the object's space. The object's world
/// scale stretches the box; its rotation turns it.
class BoxCollider final : public Collider {
  SR_COMPONENT(BoxCollider, Collider)

 public:
  static void describe(TypeBuilder<BoxCollider>& type);

  [[nodiscard]] const Vec3& center() const noexcept { return center_; }
  /// Refuses a position that is not finite.
  void setCenter(const Vec3& center) noexcept;
  [[nodiscard]] const Vec3& size() const noexcept { return size_; }
  /// Full edge lengths; refuses a size that is not finite and positive on every axis.
  void setSize(const Vec3& size) noexcept;

  [[nodiscard]] Box localBox() const noexcept override { return {center_, size_}; }

 private:
  Vec3 center_{0.0f};
  Vec3 size_{1.0f};
};

}  // namespace platform
