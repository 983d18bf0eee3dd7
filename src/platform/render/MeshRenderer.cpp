/*
 * Registers the renderer with its scene's RenderWorld while enabled, and copies a shared material
 * only when a caller asks for one to change.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/core/Scene.h"
#include "platform/render/RenderWorld.h"

namespace platform {

void MeshRenderer::describe(TypeBuilder<MeshRenderer>& type) {
  type.field("mesh", &MeshRenderer::mesh).markRequired();
  type.field("material", &MeshRenderer::material_);
  type.field("castShadows", &MeshRenderer::castShadows);
}

void MeshRenderer::setSharedMaterial(std::shared_ptr<Material> material) noexcept {
  material_ = std::move(material);
  // Makes the next material() call copy again, so the shared one stays untouched.
  ownsMaterial_ = false;
}

Material& MeshRenderer::material() {
  if (!ownsMaterial_) {
    material_ = material_ != nullptr ? material_->copy() : std::make_shared<Material>();
    ownsMaterial_ = true;
  }
  return *material_;
}

void MeshRenderer::onEnable() {
  RenderWorld::of(scene()).add(*this);
}

void MeshRenderer::onDisable() {
  RenderWorld::of(scene()).remove(*this);
}

}  // namespace platform
