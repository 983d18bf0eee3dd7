#pragma once

#include <cstdint>

#include "platform/core/FieldDescription.h"
#include "platform/core/Math.h"

namespace platform {

class Scene;

/// Sunlight: a directional light shining along its object's forward axis,
/// with the ambient light that fills the shade. The first live light lights
/// the scene; a scene without one gets a soft light from above.
class Light final : public Component {
  SR_COMPONENT(Light, Component)

 public:
  static void describe(TypeBuilder<Light>& type);

  Vec4 color{1.0f, 0.97f, 0.9f, 1.0f};
  float intensity = 1.0f;
  /// The light that reaches surfaces facing away from the sun.
  Vec4 ambientColor{0.48f, 0.52f, 0.62f, 1.0f};
  /// Soft shadows under objects that cast them.
  bool shadows = true;
  /// How dark a full shadow is, 0 (none) to 1 (no direct light at all).
  float shadowStrength = 0.6f;
  /// Shadows are drawn within about this many world units in front of the camera.
  float shadowDistance = 36.0f;

  [[nodiscard]] static Light* main(const Scene& scene) noexcept;
  /// The direction the light travels in, in world space.
  [[nodiscard]] Vec3 direction() const noexcept;

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  friend class RenderWorld;
  std::uint32_t renderSlot_ = 0;
};

}  // namespace platform
