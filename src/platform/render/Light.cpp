/*
 * Registers the light's fields by name and keeps the light listed in its scene's RenderWorld from
 * onEnable until onDisable. main returns the front of that list, or null when the scene has no
 * RenderWorld or the list is empty.
 */
#include "platform/render/Light.h"

#include "platform/core/Scene.h"
#include "platform/render/RenderWorld.h"

namespace platform {

void Light::describe(TypeBuilder<Light>& type) {
  type.field("color", &Light::color);
  type.field("intensity", &Light::intensity);
  type.field("ambientColor", &Light::ambientColor);
  type.field("shadows", &Light::shadows);
  type.field("shadowStrength", &Light::shadowStrength);
  type.field("shadowDistance", &Light::shadowDistance);
}

Light* Light::main(const Scene& scene) noexcept {
  const RenderWorld* world = RenderWorld::find(scene);
  return world != nullptr && !world->lights().empty() ? world->lights().front() : nullptr;
}

Vec3 Light::direction() const noexcept {
  return transform().forward();
}

void Light::onEnable() {
  RenderWorld::of(scene()).add(*this);
}

void Light::onDisable() {
  RenderWorld::of(scene()).remove(*this);
}

}  // namespace platform
