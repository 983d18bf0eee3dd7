#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Mesh.h"

namespace platform {

/// Builds meshes in code from simple closed solids. Every solid is added with
/// its faces wound outward; a placement set with setPlacement moves, turns and
/// scales what follows, and setBone ties it to one bone of a figure.
class MeshBuilder {
 public:
  /// Local placement of the solids added next (identity to begin with).
  void setPlacement(const Mat4& placement) noexcept;
  void setBone(int bone) noexcept { bone_ = static_cast<float>(bone); }

  std::uint32_t vertex(const Vec3& position, const Vec3& normal);
  void triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
  /// A flat quad a-b-c-d (around its edge) whose front faces `outward`.
  void quad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Vec3& outward);

  /// A box of `size` centred at `center`, with sharp edges.
  void addBox(const Vec3& center, const Vec3& size);
  /// A box whose edges and corners are rounded with `radius`, each quarter
  /// round in `segments` steps.
  void addRoundedBox(const Vec3& center, const Vec3& size, float radius, int segments);
  /// A prism along z with a regular polygon of `sides` corners (circumradius
  /// `radius`, one corner straight up) as its front and back, `depth` long.
  void addPrism(int sides, float radius, float depth);
  /// A flat ring around the y axis, `height` thick, between the two radii.
  void addRing(float outerRadius, float innerRadius, float height, int segments);

  [[nodiscard]] std::shared_ptr<Mesh> build(std::string path);

  std::vector<MeshVertex> vertices;
  std::vector<std::uint32_t> indices;

 private:
  Mat4 placement_{1.0f};
  glm::mat3 normalMatrix_{1.0f};
  float bone_ = 0.0f;
};

}  // namespace platform
