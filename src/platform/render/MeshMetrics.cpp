/*
 * Measures a finished mesh's triangles: whether the surface is closed, how much volume it encloses
 * and how many triangles disagree with their normals. The three checks are independent and only
 * read the mesh. Each walks the indices in threes, ignores an incomplete last group and expects
 * every index to lie within the vertex array.
 */
#include "platform/render/MeshMetrics.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

namespace platform {

namespace {

// Positions by their exact bits (with -0 as +0): builders and the fracture
// cutter make shared corners bit for bit equal, so nothing is merged by chance.
std::array<std::uint32_t, 3> positionKey(const Vec3& p) {
  // Integer keys give the map a strict order and exact equality.
  std::array<std::uint32_t, 3> key{};
  for (int i = 0; i < 3; ++i) {
    const float value = p[i] == 0.0f ? 0.0f : p[i];
    std::memcpy(&key[static_cast<std::size_t>(i)], &value, sizeof(float));
  }
  return key;
}

}  // namespace

MeshClosure checkClosure(const Mesh& mesh) {
  std::map<std::array<std::uint32_t, 3>, std::uint32_t> welded;
  std::vector<std::uint32_t> ids;
  ids.reserve(mesh.vertices().size());
  for (const MeshVertex& v : mesh.vertices()) {
    // A position seen before keeps its first id; a new one takes the current map size, so ids run
    // 0, 1, 2 without gaps.
    const auto inserted =
        welded.emplace(positionKey(v.position), static_cast<std::uint32_t>(welded.size()));
    ids.push_back(inserted.first->second);
  }
  std::map<std::pair<std::uint32_t, std::uint32_t>, int> edges;
  const auto indices = mesh.indices();
  MeshClosure result;
  result.triangles = indices.size() / 3;
  for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
    for (std::size_t k = 0; k < 3; ++k) {
      const std::uint32_t a = ids[indices[t + k]];
      const std::uint32_t b = ids[indices[t + (k + 1) % 3]];
      // An edge whose ends weld to one point has no direction to match.
      if (a != b) {
        ++edges[{a, b}];
      }
    }
  }
  for (const auto& [edge, count] : edges) {
    const auto reverse = edges.find({edge.second, edge.first});
    const int reverseCount = reverse != edges.end() ? reverse->second : 0;
    // Counting is per directed edge: a lone triangle gives 3, and two neighbours running a shared
    // edge the same way give 1 for it.
    if (count != 1 || reverseCount != 1) {
      ++result.unmatchedEdges;
    }
  }
  return result;
}

// Sums signed tetrahedra between the origin and each triangle; the triple product is six times
// such a volume. Corners (1,0,0), (0,1,0), (0,0,1) add 1, or 1/6 after the division. Parts outside
// the solid cancel only if the mesh is closed.
float meshVolume(const Mesh& mesh) {
  const auto vertices = mesh.vertices();
  const auto indices = mesh.indices();
  double volume = 0.0;
  for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
    const glm::dvec3 a(vertices[indices[t]].position);
    const glm::dvec3 b(vertices[indices[t + 1]].position);
    const glm::dvec3 c(vertices[indices[t + 2]].position);
    volume += glm::dot(a, glm::cross(b, c));
  }
  return static_cast<float>(volume / 6.0);
}

std::size_t inwardNormals(const Mesh& mesh) {
  const auto vertices = mesh.vertices();
  const auto indices = mesh.indices();
  std::size_t inward = 0;
  for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
    const MeshVertex& a = vertices[indices[t]];
    const MeshVertex& b = vertices[indices[t + 1]];
    const MeshVertex& c = vertices[indices[t + 2]];
    const Vec3 face = glm::cross(b.position - a.position, c.position - a.position);
    // Only the sign matters, so neither vector is normalized. A triangle without area gives 0 and
    // is counted too.
    if (glm::dot(face, a.normal + b.normal + c.normal) <= 0.0f) {
      ++inward;
    }
  }
  return inward;
}

}  // namespace platform
