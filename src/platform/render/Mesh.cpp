/*
 * Takes over a mesh's vertices, triangles and bones, derives the bounds from the vertices, and
 * finds bones by name. Both setters raise the revision, so data uploaded for an earlier one can be
 * told apart.
 */
#include "platform/render/Mesh.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Assert.h"

namespace platform {

void Mesh::setGeometry(std::vector<MeshVertex> vertices, std::vector<std::uint32_t> indices) {
  SR_ASSERT(indices.size() % 3 == 0, "a mesh's indices come in triangles");
  vertices_ = std::move(vertices);
  indices_ = std::move(indices);
  if (vertices_.empty()) {
    boundsMin_ = boundsMax_ = Vec3(0.0f);
  } else {
    boundsMin_ = boundsMax_ = vertices_.front().position;
    for (const MeshVertex& v : vertices_) {
      boundsMin_ = glm::min(boundsMin_, v.position);
      boundsMax_ = glm::max(boundsMax_, v.position);
    }
  }
  // The centre is known only once the box is complete, hence a second pass. Comparing squared
  // distances leaves a single root to take.
  const Vec3 center = boundsCenter();
  float radiusSquared = 0.0f;
  for (const MeshVertex& v : vertices_) {
    const Vec3 d = v.position - center;
    radiusSquared = std::max(radiusSquared, glm::dot(d, d));
  }
  boundsRadius_ = std::sqrt(radiusSquared);
  ++revision_;
}

void Mesh::setBones(std::vector<MeshBone> bones) {
  SR_ASSERT(bones.size() <= kMaxBones, "too many bones for one skinned draw");
  // Bone 0 can therefore only have a negative parent, while bone 2 may name 0 or 1; this also
  // rules out cycles.
  for (std::size_t i = 0; i < bones.size(); ++i) {
    SR_ASSERT(bones[i].parent < static_cast<std::int32_t>(i), "a bone's parent comes before it");
  }
  bones_ = std::move(bones);
  ++revision_;
}

int Mesh::findBone(std::string_view name) const noexcept {
  for (std::size_t i = 0; i < bones_.size(); ++i) {
    if (bones_[i].name == name) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

}  // namespace platform
