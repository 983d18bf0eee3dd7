#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Math.h"

namespace platform {
class Mesh;
}

namespace platform::fx {

/// A closed triangle surface with shared corners: each position once, each
/// triangle three indices wound outward. What the fracture cuts.
struct Solid {
  std::vector<Vec3> positions;
  std::vector<std::uint32_t> triangles;

  [[nodiscard]] bool empty() const noexcept { return triangles.empty(); }
  [[nodiscard]] double volume() const noexcept;
  /// The centre of the enclosed volume (not of the corners).
  [[nodiscard]] Vec3 centroid() const noexcept;
  void boundingBox(Vec3& low, Vec3& high) const noexcept;
};

/// A plane through the points p with dot(normal, p) == offset; normal of unit length.
struct Plane {
  Vec3 normal{0.0f, 1.0f, 0.0f};
  float offset = 0.0f;
};

/// The mesh's triangles with corners at the same position joined into one,
/// into `solid` (its lists are emptied and refilled, keeping their room).
void solidFromMesh(const Mesh& mesh, Solid& solid);
/// A mesh of the solid with a flat normal per face, each corner of a face one
/// vertex that the face's triangles share, its positions shifted by -origin
/// (so a piece's object can stand at its centroid).
[[nodiscard]] std::shared_ptr<Mesh> meshFromSolid(const Solid& solid, const Vec3& origin);

/// Cuts a closed solid in two by the plane and closes each half with a cap
/// in the plane. `below` gets the side where dot(normal, p) < offset (the
/// halves' lists are emptied first, keeping their room). False (and both
/// halves empty) when the plane misses the solid, passes through one of its
/// corners, or the cap cannot be made; pick another plane then.
bool cutSolid(const Solid& solid, const Plane& plane, Solid& below, Solid& above);

}  // namespace platform::fx
