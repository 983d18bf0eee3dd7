#pragma once

#include <cstddef>

#include "platform/render/Mesh.h"

namespace platform {

/// How watertight a mesh is. Vertices at the same position count as one, so
/// a box with a normal per face (24 vertices) is as closed as one with 8.
struct MeshClosure {
  /// Directed edges without exactly one partner running the other way: holes,
  /// flipped triangles, or edges shared by more than two triangles.
  std::size_t unmatchedEdges = 0;
  std::size_t triangles = 0;

  [[nodiscard]] bool closed() const noexcept { return triangles > 0 && unmatchedEdges == 0; }
};

[[nodiscard]] MeshClosure checkClosure(const Mesh& mesh);
/// Volume enclosed by a closed mesh; positive when its triangles wind outward.
[[nodiscard]] float meshVolume(const Mesh& mesh);
/// Triangles whose vertex normals point against their winding (inward).
[[nodiscard]] std::size_t inwardNormals(const Mesh& mesh);

}  // namespace platform
