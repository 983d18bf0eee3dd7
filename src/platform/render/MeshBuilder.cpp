/*
 * Turns parametric solids (boxes, rounded boxes, regular prisms and rings) into indexed triangles.
 * Each solid computes positions and normals in local coordinates and passes them to vertex, which
 * applies the current placement and bone before storing them. Flat four-cornered faces go through
 * quad, which picks the winding itself; prism caps, rounded faces and ring walls share vertices
 * and fix their own corner order. Solids pile up in the same two arrays until build hands them to
 * a Mesh, so placement and bone must be set before the solid they are meant for.
 */
#include "platform/render/MeshBuilder.h"

#include <cmath>
#include <numbers>

#include "platform/core/Assert.h"

namespace platform {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// The six faces of a box: outward normal and two in-face axes with u x v = n.
struct BoxFace {
  Vec3 n;
  Vec3 u;
  Vec3 v;
};
// The axis order matters to addRoundedBox, which winds its triangles by u x v = n: (0,1,0) x
// (0,0,1) = (1,0,0). The in-face axes are all positive, so only n can carry a minus sign.
constexpr BoxFace kBoxFaces[6] = {
    {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
    {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
    {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
};

// Grid coordinates along one axis of a rounded box: dense in the rounds, one
// step across the flat middle. Both faces that meet at an edge read the same
// list, so their edge vertices are the same numbers and the mesh is closed.
std::vector<float> roundedAxis(float half, float radius, int segments) {
  std::vector<float> out;
  for (int k = 0; k <= segments; ++k) {
    const float angle = static_cast<float>(k) * (kPi * 0.5f) / static_cast<float>(segments);
    out.push_back(-half + radius * (1.0f - std::cos(angle)));
  }
  for (int k = segments; k >= 0; --k) {
    const float angle = static_cast<float>(k) * (kPi * 0.5f) / static_cast<float>(segments);
    out.push_back(half - radius * (1.0f - std::cos(angle)));
  }
  return out;
}

float axisOf(const Vec3& v, const Vec3& axis) noexcept {
  return glm::dot(v, axis);
}

}  // namespace

// Affects only vertices added later. The inverse transpose keeps normals perpendicular to their
// surface under uneven scaling, so the placement must be invertible; scaling x by 2 scales a
// normal's x by 0.5, and vertex restores unit length.
void MeshBuilder::setPlacement(const Mat4& placement) noexcept {
  placement_ = placement;
  normalMatrix_ = glm::transpose(glm::inverse(glm::mat3(placement)));
}

std::uint32_t MeshBuilder::vertex(const Vec3& position, const Vec3& normal) {
  MeshVertex v;
  v.position = Vec3(placement_ * Vec4(position, 1.0f));
  v.normal = glm::normalize(normalMatrix_ * normal);
  v.bone = bone_;
  vertices.push_back(v);
  return static_cast<std::uint32_t>(vertices.size() - 1);
}

void MeshBuilder::triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  indices.push_back(a);
  indices.push_back(b);
  indices.push_back(c);
}

// The corners must run around the edge in either direction. For a (0,0,0), b (1,0,0), c (1,1,0)
// the cross product is (0,0,1): an outward of +z keeps the order, -z swaps it to a-c-b and a-d-c.
// The four vertices are new each time, so neighbouring quads keep a hard edge between them.
void MeshBuilder::quad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d,
                       const Vec3& outward) {
  const std::uint32_t ia = vertex(a, outward);
  const std::uint32_t ib = vertex(b, outward);
  const std::uint32_t ic = vertex(c, outward);
  const std::uint32_t id = vertex(d, outward);
  if (glm::dot(glm::cross(b - a, c - a), outward) >= 0.0f) {
    triangle(ia, ib, ic);
    triangle(ia, ic, id);
  } else {
    triangle(ia, ic, ib);
    triangle(ia, id, ic);
  }
}

void MeshBuilder::addBox(const Vec3& center, const Vec3& size) {
  const Vec3 h = size * 0.5f;
  for (const BoxFace& f : kBoxFaces) {
    const Vec3 c = center + f.n * h;
    const Vec3 u = f.u * h;
    const Vec3 v = f.v * h;
    quad(c - u - v, c + u - v, c + u + v, c - u + v, f.n);
  }
}

void MeshBuilder::addRoundedBox(const Vec3& center, const Vec3& size, float radius, int segments) {
  SR_ASSERT(segments >= 1, "a round needs at least one step");
  const Vec3 h = size * 0.5f;
  // A radius beyond the smallest half extent would make the inner box below negative in size and
  // cross the clamp limits.
  radius = std::min(radius, std::min(h.x, std::min(h.y, h.z)));
  const std::vector<float> axes[3] = {roundedAxis(h.x, radius, segments),
                                      roundedAxis(h.y, radius, segments),
                                      roundedAxis(h.z, radius, segments)};
  const Vec3 inner = h - Vec3(radius);
  auto axisList = [&](const Vec3& axis) -> const std::vector<float>& {
    return axes[axis.x != 0.0f ? 0 : (axis.y != 0.0f ? 1 : 2)];
  };
  for (const BoxFace& f : kBoxFaces) {
    const std::vector<float>& us = axisList(f.u);
    const std::vector<float>& vs = axisList(f.v);
    // The absolute normal keeps this half extent positive; multiplying by f.n below puts the sign
    // back.
    const float fixed = axisOf(h, glm::abs(f.n));
    // The builder may already hold other solids, so grid indices count from this face's first
    // vertex.
    const auto first = static_cast<std::uint32_t>(vertices.size());
    for (float vc : vs) {
      for (float uc : us) {
        const Vec3 onBox = f.n * fixed + f.u * uc + f.v * vc;
        // The nearest point of the inner box is the centre of the rounding. Over the flat middle
        // the offset from it runs straight along f.n; at an edge it is the diagonal between two
        // faces, so both faces get the same normal and position there.
        const Vec3 core = glm::clamp(onBox, -inner, inner);
        const Vec3 out = onBox - core;
        // With radius 0 the inner box is the whole box and the offset is zero, which cannot be
        // normalized, so the face normal stands in.
        const Vec3 normal = glm::length(out) > 0.0f ? glm::normalize(out) : f.n;
        vertex(center + core + normal * radius, normal);
      }
    }
    const auto row = static_cast<std::uint32_t>(us.size());
    // Each grid cell becomes two triangles. One segment gives 4 values per axis, so 16 vertices, 9
    // cells and 18 triangles per face.
    for (std::uint32_t j = 0; j + 1 < vs.size(); ++j) {
      for (std::uint32_t i = 0; i + 1 < row; ++i) {
        const std::uint32_t a = first + j * row + i;
        // u x v = n, so a, a+1, a+row+1 turn counter-clockwise seen from outside.
        triangle(a, a + 1, a + row + 1);
        triangle(a, a + row + 1, a + row);
      }
    }
  }
}

// Caps are fans around a centre vertex and walls are separate quads, so flat normals never blend
// across an edge. Six sides give 2 * 7 + 6 * 4 = 38 vertices and 24 triangles.
void MeshBuilder::addPrism(int sides, float radius, float depth) {
  SR_ASSERT(sides >= 3, "a prism needs at least three sides");
  std::vector<Vec2> corners;
  for (int i = 0; i < sides; ++i) {
    const float angle = kPi * 0.5f + 2.0f * kPi * static_cast<float>(i) / static_cast<float>(sides);
    corners.emplace_back(radius * std::cos(angle), radius * std::sin(angle));
  }
  const float z = depth * 0.5f;
  for (const float side : {-1.0f, 1.0f}) {
    const Vec3 n(0.0f, 0.0f, side);
    const std::uint32_t centre = vertex(Vec3(0.0f, 0.0f, side * z), n);
    const auto first = static_cast<std::uint32_t>(vertices.size());
    for (const Vec2& c : corners) {
      vertex(Vec3(c, side * z), n);
    }
    for (int i = 0; i < sides; ++i) {
      const std::uint32_t a = first + static_cast<std::uint32_t>(i);
      // The modulo joins the last corner back to the first one.
      const std::uint32_t b = first + static_cast<std::uint32_t>((i + 1) % sides);
      // The corners run counter-clockwise seen from +z.
      if (side > 0.0f) {
        triangle(centre, a, b);
      } else {
        triangle(centre, b, a);
      }
    }
  }
  for (int i = 0; i < sides; ++i) {
    const Vec2 a = corners[static_cast<std::size_t>(i)];
    const Vec2 b = corners[static_cast<std::size_t>((i + 1) % sides)];
    // In a regular polygon the direction to the middle of a side is also that side's normal.
    const Vec2 mid = glm::normalize((a + b) * 0.5f);
    quad(Vec3(a, -z), Vec3(b, -z), Vec3(b, z), Vec3(a, z), Vec3(mid, 0.0f));
  }
}

void MeshBuilder::addRing(float outerRadius, float innerRadius, float height, int segments) {
  SR_ASSERT(segments >= 3 && innerRadius > 0.0f && innerRadius < outerRadius,
            "a ring needs three steps and an inner radius inside the outer one");
  const float y = height * 0.5f;
  // Wrapping i before computing the angle makes the last step end on exactly the numbers of step
  // 0; the cosine and sine of a full turn could differ in the last bits and leave a seam.
  auto around = [&](int i) {
    const float angle =
        2.0f * kPi * static_cast<float>(i % segments) / static_cast<float>(segments);
    return Vec3(std::cos(angle), 0.0f, std::sin(angle));
  };
  for (int i = 0; i < segments; ++i) {
    const Vec3 r0 = around(i);
    const Vec3 r1 = around(i + 1);
    // Flat top and bottom.
    quad(r0 * innerRadius + kUp * y, r0 * outerRadius + kUp * y, r1 * outerRadius + kUp * y,
         r1 * innerRadius + kUp * y, kUp);
    // The same corner order serves top and bottom because quad turns one of them round to match
    // its normal.
    quad(r0 * innerRadius - kUp * y, r0 * outerRadius - kUp * y, r1 * outerRadius - kUp * y,
         r1 * innerRadius - kUp * y, -kUp);
  }
  // Round walls with smooth normals: outside facing out, inside facing the axis.
  for (const float side : {1.0f, -1.0f}) {
    const float radius = side > 0.0f ? outerRadius : innerRadius;
    const auto first = static_cast<std::uint32_t>(vertices.size());
    for (int i = 0; i < segments; ++i) {
      const Vec3 r = around(i);
      // Vertices go in bottom, top pairs, so step i has its bottom at first + 2 * i and its top
      // one after it.
      vertex(r * radius - kUp * y, r * side);
      vertex(r * radius + kUp * y, r * side);
    }
    for (int i = 0; i < segments; ++i) {
      const std::uint32_t a = first + 2 * static_cast<std::uint32_t>(i);
      const std::uint32_t b = first + 2 * static_cast<std::uint32_t>((i + 1) % segments);
      // Seen from outside the wall, angle grows to the left: bottom a, top a, top b.
      if (side > 0.0f) {
        triangle(a, a + 1, b + 1);
        triangle(a, b + 1, b);
      } else {
        triangle(a, b + 1, a + 1);
        triangle(a, b, b + 1);
      }
    }
  }
}

std::shared_ptr<Mesh> MeshBuilder::build(std::string path) {
  auto mesh = std::make_shared<Mesh>();
  mesh->setPath(std::move(path));
  mesh->setGeometry(std::move(vertices), std::move(indices));
  // A moved-from vector has no guaranteed content, so clearing makes the builder start empty for
  // the next mesh. Placement and bone carry over.
  vertices.clear();
  indices.clear();
  return mesh;
}

}  // namespace platform
