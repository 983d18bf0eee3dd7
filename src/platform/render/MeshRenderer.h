#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "platform/core/FieldDescription.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace platform {

/// Draws a mesh at its object's placement in one material.
///
/// The material is shared: recolouring it recolours every renderer that holds
/// it. `material()` gives the renderer its own copy on first use, so that one
/// renderer can change colour alone.
class MeshRenderer : public Component {
  SR_COMPONENT(MeshRenderer, Component)

 public:
  static void describe(TypeBuilder<MeshRenderer>& type);

  AssetRef<Mesh> mesh;
  /// Whether the mesh darkens what lies below it, in the light's direction.
  bool castShadows = true;

  /// The material as it is, possibly shared with other renderers; may be null
  /// (drawn in plain white).
  [[nodiscard]] const std::shared_ptr<Material>& sharedMaterial() const noexcept {
    return material_;
  }
  /// Uses `material` as it is, shared with whoever else holds it.
  void setSharedMaterial(std::shared_ptr<Material> material) noexcept;
  /// The same as setSharedMaterial: the renderer uses that very material.
  void setMaterial(std::shared_ptr<Material> material) noexcept {
    setSharedMaterial(std::move(material));
  }
  /// The renderer's own material: the first call after a material was set
  /// copies it, later calls return that copy. Changes touch this renderer only.
  [[nodiscard]] Material& material();

  /// The colour it is drawn in (white without a material).
  [[nodiscard]] Vec4 color() const noexcept {
    return material_ != nullptr ? material_->color : Vec4(1.0f);
  }

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  friend class RenderWorld;

  std::shared_ptr<Material> material_;
  bool ownsMaterial_ = false;
  std::uint32_t renderSlot_ = 0;
};

/// A mesh renderer whose vertices follow the bones of its mesh, posed by an
/// Animator on its object or above it.
class SkinnedMeshRenderer final : public MeshRenderer {
  SR_COMPONENT(SkinnedMeshRenderer, MeshRenderer)

 public:
  /// Each bone's placement in mesh space; identity is the rest pose.
  std::array<Mat4, Mesh::kMaxBones> bonePose;

  SkinnedMeshRenderer() { resetPose(); }
  void resetPose() noexcept { bonePose.fill(Mat4(1.0f)); }
};

}  // namespace platform
