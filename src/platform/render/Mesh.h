#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/Math.h"

namespace platform {

/// One corner of a mesh triangle, in the mesh's own space.
struct MeshVertex {
  Vec3 position{0.0f};
  Vec3 normal{0.0f, 1.0f, 0.0f};
  /// The bone that moves this vertex (index into Mesh::bones), 0 for meshes without bones.
  float bone = 0.0f;
};

/// A movable part of a mesh (the shooter figure's legs, arms, head). An
/// animator turns each bone about its pivot; a bone with a parent moves with it.
struct MeshBone {
  std::string name;
  Vec3 pivot{0.0f};
  std::int32_t parent = -1;  ///< index of the parent bone, -1 for none; parents come first
};

/// What a draw backend keeps for a mesh (buffers on the graphics card). The
/// backend makes it on first draw and the mesh frees it with itself.
class MeshGpuData {
 public:
  virtual ~MeshGpuData() = default;
  std::uint64_t uploadedRevision = 0;
};

/// A triangle mesh: vertices, triangles as index triples, and optional bones.
/// Triangles wind so that the cross product (b - a) x (c - a) points out of
/// the surface. Meshes are assets: renderers share them and never copy them.
class Mesh final : public Asset {
 public:
  static constexpr std::string_view kAssetKind = "mesh";
  /// As many bones as a skinned draw takes.
  static constexpr std::size_t kMaxBones = 8;

  Mesh() = default;
  Mesh(const Mesh&) = delete;
  Mesh& operator=(const Mesh&) = delete;

  [[nodiscard]] std::string_view assetKind() const noexcept override { return kAssetKind; }

  /// Replaces the geometry; bounds follow and the backend uploads it again.
  void setGeometry(std::vector<MeshVertex> vertices, std::vector<std::uint32_t> indices);
  void setBones(std::vector<MeshBone> bones);

  [[nodiscard]] std::span<const MeshVertex> vertices() const noexcept { return vertices_; }
  [[nodiscard]] std::span<const std::uint32_t> indices() const noexcept { return indices_; }
  [[nodiscard]] std::span<const MeshBone> bones() const noexcept { return bones_; }
  [[nodiscard]] std::size_t triangleCount() const noexcept { return indices_.size() / 3; }
  [[nodiscard]] bool skinned() const noexcept { return !bones_.empty(); }
  /// The index of the bone with this name, or -1.
  [[nodiscard]] int findBone(std::string_view name) const noexcept;

  [[nodiscard]] const Vec3& boundsMin() const noexcept { return boundsMin_; }
  [[nodiscard]] const Vec3& boundsMax() const noexcept { return boundsMax_; }
  [[nodiscard]] Vec3 boundsCenter() const noexcept { return (boundsMin_ + boundsMax_) * 0.5f; }
  /// Radius of the sphere around boundsCenter that holds every vertex.
  [[nodiscard]] float boundsRadius() const noexcept { return boundsRadius_; }

  /// Grows with every change of the geometry; never 0 once geometry is set.
  [[nodiscard]] std::uint64_t revision() const noexcept { return revision_; }
  /// The backend's data for this mesh (see MeshGpuData); null until first drawn.
  [[nodiscard]] MeshGpuData* gpuData() const noexcept { return gpu_.get(); }
  void setGpuData(std::unique_ptr<MeshGpuData> data) const { gpu_ = std::move(data); }

 private:
  std::vector<MeshVertex> vertices_;
  std::vector<std::uint32_t> indices_;
  std::vector<MeshBone> bones_;
  Vec3 boundsMin_{0.0f};
  Vec3 boundsMax_{0.0f};
  float boundsRadius_ = 0.0f;
  std::uint64_t revision_ = 0;
  mutable std::unique_ptr<MeshGpuData> gpu_;
};

}  // namespace platform
