#pragma once

#include <cstdint>

#include "platform/core/FieldDescription.h"
#include "platform/core/Math.h"

namespace platform {

class Scene;

/// A perspective view of the scene from its object, looking along the
/// object's forward axis (+z), with x to the right and y up on screen.
/// The main camera is the one on an object tagged "MainCamera", or else the
/// first live camera; it decides what the screen shows.
class Camera final : public Component {
  SR_COMPONENT(Camera, Component)

 public:
  static void describe(TypeBuilder<Camera>& type);

  /// Vertical field of view in degrees.
  float fieldOfView = 60.0f;
  /// On a screen narrower than this (width / height), the view keeps the
  /// width it has at this shape and shows more above and below instead, so a
  /// tall phone does not lose the sides of the track; 0 keeps the vertical
  /// field of view at every shape.
  float narrowestAspect = 0.0f;
  /// Distance from the camera to the nearest plane it shows, in world units;
  /// keep it well above 0 or depth precision suffers.
  float nearClipPlane = 0.3f;
  float farClipPlane = 400.0f;
  /// The colour of the sky behind everything.
  Vec4 backgroundColor{0.55f, 0.78f, 0.96f, 1.0f};
  /// Distance fog: beyond fogStart colours fade toward fogColor, fully there
  /// at fogEnd (world units from the camera).
  bool fog = true;
  Vec4 fogColor{0.55f, 0.78f, 0.96f, 1.0f};
  float fogStart = 40.0f;
  float fogEnd = 140.0f;

  /// The main camera of the scene, or null.
  [[nodiscard]] static Camera* main(const Scene& scene) noexcept;

  /// World to camera space (camera at the origin looking along +z; no scale).
  [[nodiscard]] Mat4 viewMatrix() const noexcept;
  /// The vertical field of view, in degrees, that a view `aspect` wide shows.
  [[nodiscard]] float verticalFieldOfView(float aspect) const noexcept;
  /// Camera space to clip space for a view `aspect` (width / height) wide.
  [[nodiscard]] Mat4 projectionMatrix(float aspect) const noexcept;
  /// A world point in viewport coordinates: x, y from (0, 0) at the bottom
  /// left to (1, 1) at the top right; z is the distance in front of the camera.
  [[nodiscard]] Vec3 worldToViewportPoint(const Vec3& world, float aspect) const noexcept;
  /// The inverse: the world point at viewport x, y and distance z in front.
  [[nodiscard]] Vec3 viewportToWorldPoint(const Vec3& viewport, float aspect) const noexcept;

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  friend class RenderWorld;
  std::uint32_t renderSlot_ = 0;
};

}  // namespace platform
