/*
 * Tests the geometry behind breaking a mesh: welding it into a Solid, cutting that by a plane,
 * shattering it by repeated random cuts and turning pieces back into meshes. Most checks rest on
 * two rules, that every piece is closed and that the volumes of the pieces add up to the whole.
 * Others pin down the order of corners and random draws, because later cuts depend on both. Tests
 * that use random planes seed the shared generator first, so their results repeat.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/fx/Shatter.h"
#include "platform/fx/Solid.h"
#include "platform/random/Random.h"
#include "platform/render/BuiltinMeshes.h"
#include "platform/render/MeshMetrics.h"

using namespace platform;
using platform::fx::Plane;
using platform::fx::Solid;

namespace {

// Closed, with every triangle wound outward, as a mesh the renderer would draw.
void expectClosed(const Solid& solid, const std::string& what) {
  const auto mesh = fx::meshFromSolid(solid, Vec3(0.0f));
  const MeshClosure closure = checkClosure(*mesh);
  EXPECT_TRUE(closure.closed()) << what << ": " << closure.unmatchedEdges << " open edges";
  EXPECT_GT(solid.volume(), 0.0) << what;
}

// Welds a built-in mesh, so vertices that share a position become one corner; the box goes from 24
// vertices to 8.
Solid solidOf(const char* mesh) {
  Solid solid;
  fx::solidFromMesh(*builtinMesh(mesh), solid);
  return solid;
}

TEST(CutSolid, CutsABoxIntoTwoClosedHalvesOfTheRightSizes) {
  const Solid box = solidOf("box");
  EXPECT_EQ(box.positions.size(), 8u) << "corners shared by three faces are one";
  Solid below;
  Solid above;
  // A plane is a normal and an offset along it, here y = 0.1. The unit box spans -0.5 to 0.5, so
  // the parts are 0.6 and 0.4 high, with middles at (-0.5 + 0.1) / 2 = -0.2 and (0.1 + 0.5) / 2 =
  // 0.3.
  ASSERT_TRUE(fx::cutSolid(box, {{0.0f, 1.0f, 0.0f}, 0.1f}, below, above));
  expectClosed(below, "below");
  expectClosed(above, "above");
  EXPECT_NEAR(below.volume(), 0.6, 1e-5);
  EXPECT_NEAR(above.volume(), 0.4, 1e-5);
  EXPECT_NEAR(below.centroid().y, -0.2f, 1e-5f);
  EXPECT_NEAR(above.centroid().y, 0.3f, 1e-5f);
}

// The three planes give the cap different outlines: one outline with a hole, two separate
// outlines, and a slanted cut. The volume tolerance is relative to the ring's own volume.
TEST(CutSolid, CapsARingCutFlatWithAHoleAndCutAcrossInTwoOutlines) {
  const Solid ring = solidOf("ring");
  const double volume = ring.volume();
  struct Case {
    Plane plane;
    const char* what;
  };
  for (const Case& c :
       {Case{{{0.0f, 1.0f, 0.0f}, 0.013f}, "flat, a ring-shaped cap"},
        Case{{glm::normalize(Vec3(1.0f, 0.0f, 0.05f)), 0.0123f}, "across the hole, two caps"},
        Case{{glm::normalize(Vec3(1.0f, 0.7f, 0.2f)), 0.02f}, "slanted"}}) {
    Solid below;
    Solid above;
    ASSERT_TRUE(fx::cutSolid(ring, c.plane, below, above)) << c.what;
    expectClosed(below, c.what);
    expectClosed(above, c.what);
    EXPECT_NEAR(below.volume() + above.volume(), volume, volume * 1e-4) << c.what;
  }
}

TEST(CutSolid, RefusesAPlaneThatMissesOrGrazesACorner) {
  const Solid box = solidOf("box");
  Solid below;
  Solid above;
  // The box's top is at 0.5, so y = 2 passes well clear of it, and a refused cut must leave both
  // halves empty.
  EXPECT_FALSE(fx::cutSolid(box, {{0.0f, 1.0f, 0.0f}, 2.0f}, below, above));
  EXPECT_TRUE(below.empty() && above.empty());
  // Through the corner (0.5, 0.5, 0.5).
  const Vec3 n = glm::normalize(Vec3(1.0f, 1.0f, 1.0f));
  // The offset is 1.5 / sqrt(3), about 0.866, the furthest the box reaches along this normal. The
  // plane touches one point and has nothing to cut off.
  EXPECT_FALSE(fx::cutSolid(box, {n, glm::dot(n, Vec3(0.5f))}, below, above));
}

// The halves' corners must come out the same on every compiler, or a later cut
// of a piece starts from other numbers and the pieces drift apart.
TEST(CutSolid, NumbersTheCornersOfEachHalfInTheOrderItsTrianglesFirstUseThem) {
  const Solid prism = solidOf("hexPrism");
  Solid below;
  Solid above;
  ASSERT_TRUE(fx::cutSolid(prism, {glm::normalize(Vec3(0.3f, 1.0f, 0.2f)), 0.05f}, below, above));
  for (const Solid* half : {&below, &above}) {
    // The lowest number not used yet. Indices 0, 1, 2, 0, 2, 3 pass and leave it at 4, while a 4
    // straight after the first 2 would fail. Ending at the corner count shows that no corner is
    // left unused.
    std::uint32_t next = 0;
    for (std::uint32_t index : half->triangles) {
      ASSERT_LE(index, next) << "a corner numbered before its first use";
      next += index == next ? 1 : 0;
    }
    EXPECT_EQ(next, half->positions.size());
  }
}

// The game welds block after block into one solid it keeps: a solid that
// held another mesh welds the same as a new one, corners numbered in the
// order the mesh's vertices first reach them.
TEST(SolidFromMesh, WeldsIntoAUsedSolidAsIntoANewOneInTheMeshOrder) {
  const auto mesh = builtinMesh("hexPrism");
  Solid fresh;
  fx::solidFromMesh(*mesh, fresh);
  // Starts out holding the ring, so any corner or triangle left over from it would break the
  // comparison with the fresh solid.
  Solid used = solidOf("ring");
  fx::solidFromMesh(*mesh, used);
  EXPECT_EQ(used.positions, fresh.positions);
  EXPECT_EQ(used.triangles, fresh.triangles);
  ASSERT_EQ(fresh.triangles.size(), mesh->indices().size());
  // How many welded corners the walk has reached. Each mesh vertex must either be the next new
  // corner, which moves the count on, or match one already passed; a corner skipped or stored too
  // late fails the search.
  std::size_t corners = 0;
  for (const MeshVertex& vertex : mesh->vertices()) {
    if (corners < fresh.positions.size() && vertex.position == fresh.positions[corners]) {
      ++corners;
    }
    const auto seen = fresh.positions.begin() + static_cast<std::ptrdiff_t>(corners);
    ASSERT_NE(std::find(fresh.positions.begin(), seen, vertex.position), seen)
        << "a corner out of the order of first use";
  }
  EXPECT_EQ(corners, fresh.positions.size());
  for (std::size_t i = 0; i < fresh.triangles.size(); ++i) {
    EXPECT_EQ(fresh.positions[fresh.triangles[i]], mesh->vertices()[mesh->indices()[i]].position);
  }
}

TEST(RandomPlaneThrough, DrawsThePointAxisByAxisThenTheDirection) {
  const Solid box = solidOf("box");  // -0.5 to 0.5: the point is within 0.2 of the middle
  // Makes the expected draws by hand, then seeds again with the same number so that
  // randomPlaneThrough meets the same sequence. Each draw is its own statement because C++ leaves
  // the order of evaluating function arguments open, and the order is what this test fixes.
  Random::seed(77);
  const float x = Random::range(-1.0f, 1.0f);
  const float y = Random::range(-1.0f, 1.0f);
  const float across = Random::range(-1.0f, 1.0f);
  const Vec3 offset(x, y, across);
  const float z = Random::range(-1.0f, 1.0f);
  const float angle = Random::range(0.0f, 6.2831855f);
  Random::seed(77);
  const Plane plane = fx::randomPlaneThrough(box);
  // The radius of the unit sphere's circle at height z, which keeps the normal at length one: z =
  // 0.6 gives 0.8, and 0.36 + 0.64 = 1.
  const float ring = std::sqrt(1.0f - z * z);
  const Vec3 normal = glm::normalize(Vec3(ring * std::cos(angle), ring * std::sin(angle), z));
  EXPECT_NEAR(glm::distance(plane.normal, normal), 0.0f, 1e-6f);
  // Draws of -1 to 1 scaled by 0.2 give the point, and its distance along the normal is the
  // plane's offset.
  EXPECT_NEAR(plane.offset, glm::dot(normal, offset * 0.2f), 1e-6f);
}

// Each corner of a face is one vertex its triangles share, with the face's
// normal: a box is 6 faces of 4 corners, and the many triangles the cuts leave
// on a piece's faces draw the same flat faces from far fewer vertices.
TEST(MeshFromSolid, SharesEachCornerOfAFaceAndKeepsEveryTriangleFlat) {
  const auto box = fx::meshFromSolid(solidOf("box"), Vec3(0.0f));
  EXPECT_EQ(box->vertices().size(), 24u);
  EXPECT_EQ(box->indices().size(), 36u);

  Random::seed(99);
  for (const char* name : {"hexPrism", "ring", "roundedBlock"}) {
    std::size_t vertexCount = 0;
    std::size_t cornerCount = 0;
    for (const Solid& piece : fx::shatter(solidOf(name), 5)) {
      const Vec3 origin = piece.centroid();
      const auto mesh = fx::meshFromSolid(piece, origin);
      ASSERT_EQ(mesh->indices().size(), piece.triangles.size()) << name;
      EXPECT_LT(mesh->vertices().size(), mesh->indices().size()) << name;
      vertexCount += mesh->vertices().size();
      cornerCount += mesh->indices().size();
      const auto vertices = mesh->vertices();
      const auto indices = mesh->indices();
      for (std::size_t t = 0; t < indices.size(); t += 3) {
        const Vec3 a = vertices[indices[t]].position;
        const Vec3 b = vertices[indices[t + 1]].position;
        const Vec3 c = vertices[indices[t + 2]].position;
        for (std::size_t k = 0; k < 3; ++k) {
          // Exact equality holds the mesh to the solid's triangle order and to a plain shift by
          // the origin, with no other change to the corners.
          EXPECT_EQ(vertices[indices[t + k]].position,
                    piece.positions[piece.triangles[t + k]] - origin)
              << name << " triangle " << t / 3;
        }
        const Vec3 face = glm::cross(b - a, c - a);
        // The cross product's length is twice the triangle's area, so this skips areas under
        // 0.00005.
        if (glm::length(face) < 1e-4f) {
          continue;  // a sliver's own normal is mostly rounding
        }
        for (std::size_t k = 0; k < 3; ++k) {
          // Allows a tilt of under one degree. Vertices shared across an edge between two faces
          // would have blended normals and fail here.
          EXPECT_GT(glm::dot(vertices[indices[t + k]].normal, glm::normalize(face)), 0.9999f)
              << name << " triangle " << t / 3;
        }
      }
      EXPECT_TRUE(checkClosure(*mesh).closed()) << name;
    }
    // Summed over all the pieces of one mesh, since a small piece alone may share little: even the
    // whole box needs 24 vertices for 36 corners, which is two thirds.
    EXPECT_LT(vertexCount * 2, cornerCount) << name << ": half a vertex a corner or less";
  }
}

class RandomCuts : public ::testing::TestWithParam<const char*> {};

TEST_P(RandomCuts, KeepEveryPieceClosedAndTheVolume) {
  // Seeded once before the loop, so the 20 rounds cut differently from each other yet the same way
  // in every run.
  Random::seed(1234);
  const Solid solid = solidOf(GetParam());
  const double volume = solid.volume();
  for (int round = 0; round < 20; ++round) {
    const std::vector<Solid> pieces = fx::shatter(solid, 3);
    EXPECT_GE(pieces.size(), 2u);
    EXPECT_LE(pieces.size(), 8u);
    double total = 0.0;
    for (const Solid& piece : pieces) {
      expectClosed(piece, std::string(GetParam()) + " round " + std::to_string(round));
      total += piece.volume();
    }
    // Looser than the single-cut checks because rounding builds up over three successive cuts.
    EXPECT_NEAR(total, volume, volume * 1e-3);
  }
}

// Runs the test above once per mesh name, each with its own seeding, so one mesh's cuts don't
// depend on another's.
INSTANTIATE_TEST_SUITE_P(Meshes, RandomCuts,
                         ::testing::Values("bat", "box", "hexPrism", "ring", "roundedBlock",
                                           "shooter"));

}  // namespace
