#include "platform/render/Camera.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Scene.h"
#include "platform/render/RenderWorld.h"

namespace platform {

void Camera::describe(TypeBuilder<Camera>& type) {
  type.field("fieldOfView", &Camera::fieldOfView);
  type.field("narrowestAspect", &Camera::narrowestAspect);
  type.field("nearClipPlane", &Camera::nearClipPlane);
  type.field("farClipPlane", &Camera::farClipPlane);
  type.field("backgroundColor", &Camera::backgroundColor);
  type.field("fog", &Camera::fog);
  type.field("fogColor", &Camera::fogColor);
  type.field("fogStart", &Camera::fogStart);
  type.field("fogEnd", &Camera::fogEnd);
}

Camera* Camera::main(const Scene& scene) noexcept {
  const RenderWorld* world = RenderWorld::find(scene);
  if (world == nullptr || world->cameras().empty()) {
    return nullptr;
  }
  for (Camera* camera : world->cameras()) {
    if (camera->object().compareTag("MainCamera")) {
      return camera;
    }
  }
  return world->cameras().front();
}

Mat4 Camera::viewMatrix() const noexcept {
  // The world is left-handed and so is camera space: no axis is flipped, which
  // keeps +x on the right of the screen.
  const Transform& t = transform();
  const Mat4 rotation = glm::mat4_cast(glm::conjugate(t.rotation()));
  return rotation * glm::translate(Mat4(1.0f), -t.position());
}

namespace {

float viewAspect(float aspect) noexcept {
  return aspect > 0.0f ? aspect : 1.0f;
}

// Half the height of the view one unit in front of the camera.
float tanHalfHeight(const Camera& camera, float aspect) noexcept {
  const float tanHalf = std::tan(glm::radians(camera.fieldOfView) * 0.5f);
  const float a = viewAspect(aspect);
  return a < camera.narrowestAspect ? tanHalf * camera.narrowestAspect / a : tanHalf;
}

}  // namespace

float Camera::verticalFieldOfView(float aspect) const noexcept {
  return glm::degrees(2.0f * std::atan(tanHalfHeight(*this, aspect)));
}

Mat4 Camera::projectionMatrix(float aspect) const noexcept {
  const float nearPlane = std::max(nearClipPlane, 1e-4f);
  const float farPlane = std::max(farClipPlane, nearPlane * 1.001f);
  const float a = viewAspect(aspect);
  // At the narrowest shape or wider the plain field of view, so the matrix is
  // exactly the one a camera without a narrowest shape makes.
  const float fov =
      a < narrowestAspect ? 2.0f * std::atan(tanHalfHeight(*this, a)) : glm::radians(fieldOfView);
  return glm::perspectiveLH_NO(fov, a, nearPlane, farPlane);
}

Vec3 Camera::worldToViewportPoint(const Vec3& world, float aspect) const noexcept {
  const Vec4 view = viewMatrix() * Vec4(world, 1.0f);
  const Vec4 clip = projectionMatrix(aspect) * view;
  if (clip.w == 0.0f) {
    return {0.5f, 0.5f, view.z};
  }
  return {clip.x / clip.w * 0.5f + 0.5f, clip.y / clip.w * 0.5f + 0.5f, view.z};
}

Vec3 Camera::viewportToWorldPoint(const Vec3& viewport, float aspect) const noexcept {
  const float tanHalf = tanHalfHeight(*this, aspect);
  const float a = viewAspect(aspect);
  const Vec3 local((viewport.x * 2.0f - 1.0f) * tanHalf * a * viewport.z,
                   (viewport.y * 2.0f - 1.0f) * tanHalf * viewport.z, viewport.z);
  const Transform& t = transform();
  return t.position() + t.rotation() * local;
}

void Camera::onEnable() {
  RenderWorld::of(scene()).add(*this);
}

void Camera::onDisable() {
  RenderWorld::of(scene()).remove(*this);
}

}  // namespace platform
