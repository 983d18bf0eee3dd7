/*
 * Adds the render module's component types to the global ComponentRegistry, which has to happen
 * before scene data naming them is read.
 */
#include "platform/render/RenderComponents.h"

#include "platform/core/ComponentRegistry.h"

namespace platform {

void registerRenderComponents() {
  ComponentRegistry& registry = ComponentRegistry::global();
  registry.add<MeshRenderer>();
  registry.add<SkinnedMeshRenderer>();
  registry.add<Camera>();
  registry.add<Light>();
  registry.add<Animator>();
  registry.add<TrailRenderer>();
  registry.add<ParticleEmitter>();
  registry.add<TextLabel>();
}

}  // namespace platform
