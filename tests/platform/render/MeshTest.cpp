#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "platform/render/BuiltinMeshes.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshMetrics.h"

using namespace platform;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

struct MeshCase {
  const char* name;
  float volume;  // enclosed volume, computed from the shape's own formula
  float tolerance;
};

// Area of a regular polygon with n corners on a circle of radius r.
float polygonArea(int n, float r) {
  return 0.5f * static_cast<float>(n) * r * r * std::sin(2.0f * kPi / static_cast<float>(n));
}

class BuiltinMesh : public ::testing::TestWithParam<MeshCase> {};

TEST_P(BuiltinMesh, IsClosedWithOutwardNormalsAndTheRightVolume) {
  const MeshCase& c = GetParam();
  const std::shared_ptr<Mesh> mesh = builtinMesh(c.name);
  ASSERT_NE(mesh, nullptr);
  const MeshClosure closure = checkClosure(*mesh);
  EXPECT_TRUE(closure.closed()) << closure.unmatchedEdges << " unmatched edges";
  EXPECT_EQ(inwardNormals(*mesh), 0u);
  EXPECT_NEAR(meshVolume(*mesh), c.volume, c.tolerance);
  // Every normal is a unit vector and every index names a vertex.
  for (const MeshVertex& v : mesh->vertices()) {
    EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
  }
  for (std::uint32_t index : mesh->indices()) {
    EXPECT_LT(index, mesh->vertices().size());
  }
}

// A cube of side 1 with edges rounded by r: the inner cube, six face slabs,
// twelve quarter cylinders and eight sphere eighths. The mesh's rounds are
// polygons inside the true rounds, so it comes out a little smaller.
float roundedCubeVolume(float r) {
  const float inner = 1.0f - 2.0f * r;
  return inner * inner * inner + 6.0f * inner * inner * r + 3.0f * kPi * r * r * inner +
         4.0f / 3.0f * kPi * r * r * r;
}

INSTANTIATE_TEST_SUITE_P(
    Meshes, BuiltinMesh,
    ::testing::Values(MeshCase{"box", 1.0f, 1e-5f},
                      MeshCase{"hexPrism", polygonArea(6, 0.5f) * 1.0f, 1e-5f},
                      MeshCase{"ring", (polygonArea(40, 0.5f) - polygonArea(40, 0.35f)) * 0.15f,
                               1e-5f},
                      MeshCase{"roundedBlock", roundedCubeVolume(0.12f) - 3e-3f, 3e-3f},
                      MeshCase{"wedge", 0.5f, 1e-5f}),
    [](const ::testing::TestParamInfo<MeshCase>& c) { return std::string(c.param.name); });

TEST(BuiltinMeshes, TheShooterFigureIsClosedAndEveryVertexFollowsAKnownBone) {
  const std::shared_ptr<Mesh> shooter = builtinMesh("shooter");
  ASSERT_NE(shooter, nullptr);
  EXPECT_TRUE(checkClosure(*shooter).closed());
  EXPECT_EQ(inwardNormals(*shooter), 0u);
  EXPECT_GT(meshVolume(*shooter), 0.0f);
  for (const char* bone : {"body", "head", "armL", "armR", "legL", "legR"}) {
    EXPECT_GE(shooter->findBone(bone), 0) << bone;
  }
  for (const MeshVertex& v : shooter->vertices()) {
    EXPECT_LT(static_cast<std::size_t>(v.bone), shooter->bones().size());
  }
  // Stands on the ground, about one unit tall, and faces +z (the blaster sticks out forward).
  EXPECT_NEAR(shooter->boundsMin().y, 0.0f, 1e-5f);
  EXPECT_NEAR(shooter->boundsMax().y, 1.06f, 0.01f);
  EXPECT_GT(shooter->boundsMax().z, -shooter->boundsMin().z);
}

TEST(BuiltinMeshes, AreSharedAndUnknownNamesGiveNothing) {
  EXPECT_EQ(builtinMesh("box"), builtinMesh("box"));
  EXPECT_EQ(builtinMesh("sphere"), nullptr);
  EXPECT_EQ(builtinMesh(""), nullptr);
  for (std::string_view name : builtinMeshNames()) {
    EXPECT_NE(builtinMesh(name), nullptr) << name;
  }
  std::string error;
  EXPECT_EQ(findBuiltinMesh("hexagon", error), nullptr);
  EXPECT_EQ(error,
            "unknown mesh 'hexagon'; the meshes made in code are bat box hexPrism ring "
            "roundedBlock shooter wedge");
}

TEST(MeshMetrics, SeesAHoleAndAFlippedTriangle) {
  MeshBuilder builder;
  builder.addBox(Vec3(0.0f), Vec3(1.0f));
  std::vector<MeshVertex> vertices = builder.vertices;
  std::vector<std::uint32_t> indices = builder.indices;

  Mesh holed;
  holed.setGeometry(vertices, {indices.begin(), indices.end() - 3});
  EXPECT_FALSE(checkClosure(holed).closed());
  EXPECT_EQ(checkClosure(holed).unmatchedEdges, 3u);

  std::swap(indices[1], indices[2]);
  Mesh flipped;
  flipped.setGeometry(vertices, indices);
  EXPECT_FALSE(checkClosure(flipped).closed());
  EXPECT_EQ(inwardNormals(flipped), 1u);
}

TEST(Mesh, BoundsFollowTheGeometryAndEachChangeIsANewRevision) {
  MeshBuilder builder;
  builder.addBox({1.0f, 2.0f, 3.0f}, {2.0f, 4.0f, 6.0f});
  const std::shared_ptr<Mesh> mesh = builder.build("test");
  EXPECT_EQ(mesh->boundsMin(), Vec3(0.0f, 0.0f, 0.0f));
  EXPECT_EQ(mesh->boundsMax(), Vec3(2.0f, 4.0f, 6.0f));
  EXPECT_NEAR(mesh->boundsRadius(), std::sqrt(1.0f + 4.0f + 9.0f), 1e-5f);
  const std::uint64_t revision = mesh->revision();
  mesh->setGeometry({}, {});
  EXPECT_GT(mesh->revision(), revision);
  EXPECT_EQ(mesh->triangleCount(), 0u);
}

}  // namespace
