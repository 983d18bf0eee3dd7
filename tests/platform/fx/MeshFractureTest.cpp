/*
 * Breaks objects with MeshFracture in a real scene and steps the frame loop to see what comes of
 * them. The fixture builds one scaled, turned box; a test sets the fracture's fields, calls
 * fracture() and runs a frame before it looks for pieces among the scene's roots. The checks cover
 * the pieces' geometry, motion and lifetime, the random settings, and what the component registry
 * knows of the type.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Core.h"
#include "platform/fx/MeshFracture.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/random/Random.h"
#include "platform/render/BuiltinMeshes.h"
#include "platform/render/MeshMetrics.h"
#include "platform/render/MeshRenderer.h"
#include "platform/time/FrameLoop.h"

using namespace platform;

namespace {

constexpr double kFrame = 1.0 / 50.0;

class MeshFractureTest : public ::testing::Test {
 protected:
  // The uneven scale and the turn are there so that pieces which lose either one show up in the
  // volume and rotation checks. The fixed seed makes the cuts repeat from run to run.
  MeshFractureTest() : box(scene.createObject("Hexagon")) {
    Random::seed(7);
    box.transform().setPosition({2.0f, 1.0f, 5.0f});
    box.transform().setEulerAngles({0.0f, 30.0f, 0.0f});
    box.transform().setLocalScale({2.0f, 1.0f, 1.5f});
    MeshRenderer& renderer = box.addComponent<MeshRenderer>();
    renderer.mesh = builtinMesh("box");
    renderer.setSharedMaterial(material);
    fracture = &box.addComponent<MeshFracture>();
  }

  // Finds pieces by the broken object's name with " piece" added, among root objects only. The
  // pointers are good only while the pieces live, so call this again after running frames that may
  // remove them.
  std::vector<Object*> pieces() const {
    std::vector<Object*> out;
    for (Object* root : scene.roots()) {
      if (root->name() == "Hexagon piece") {
        out.push_back(root);
      }
    }
    return out;
  }

  // Adding up kFrame gathers rounding error; the 1e-9 margin keeps that from adding an extra
  // frame. For example, run(kFrame) steps exactly once and run(2.96) steps 148 times.
  void run(double seconds) {
    for (double t = 0.0; t < seconds - 1e-9; t += kFrame) {
      loop.runFrame(scene, kFrame);
    }
  }

  // Must stay declared before box, which the constructor initialises from it.
  Scene scene;
  FrameLoop loop;
  std::shared_ptr<Material> material = Material::make({0.9f, 0.4f, 0.1f, 1.0f});
  Object& box;
  MeshFracture* fracture = nullptr;
};

TEST_F(MeshFractureTest, BreaksABoxIntoClosedPiecesThatFillItAndGoThreeSecondsLater) {
  fracture->randomValues = false;
  fracture->cutCascades = 3;
  fracture->explodeForce = 100.0f;
  Ref<Object> original = box;
  fracture->fracture();
  run(kFrame);
  EXPECT_FALSE(original) << "the box is gone at the end of the frame it broke in";

  const std::vector<Object*> shards = pieces();
  EXPECT_GE(shards.size(), 2u);
  // Each cascade can at most double the pieces, so three give no more than 2 * 2 * 2 = 8.
  EXPECT_LE(shards.size(), 8u);
  double volume = 0.0;
  for (Object* shard : shards) {
    const MeshRenderer* renderer = shard->getComponent<MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_TRUE(checkClosure(*renderer->mesh).closed());
    EXPECT_EQ(renderer->sharedMaterial(), material);
    const Vec3 scale = shard->transform().lossyScale();
    // The mesh volume is in local units, so the piece's scale brings it to world size. The sum
    // must match the scaled box, 2 * 1 * 1.5 = 3.
    volume += static_cast<double>(meshVolume(*renderer->mesh) * scale.x * scale.y * scale.z);
    EXPECT_NEAR(glm::dot(shard->transform().rotation(), eulerToQuat({0.0f, 30.0f, 0.0f})), 1.0f,
                1e-4f);
  }
  EXPECT_NEAR(volume, 2.0 * 1.0 * 1.5, 1e-3);

  // One frame has already run, so this brings the total to 149 frames, or 2.98 s; the two after it
  // reach 3.02 s. Afterwards only the size of shards is read.
  run(3.0 - 2.0 * kFrame);
  EXPECT_EQ(pieces().size(), shards.size()) << "still flying just before 3 s";
  run(2.0 * kFrame);
  EXPECT_TRUE(pieces().empty());
}

TEST_F(MeshFractureTest, PiecesAreBodiesWithoutCollidersPushedAwayFromTheMiddle) {
  fracture->randomValues = false;
  fracture->cutCascades = 2;
  fracture->explodeForce = 150.0f;
  fracture->fracture();
  run(kFrame);
  const std::vector<Object*> shards = pieces();
  ASSERT_FALSE(shards.empty());
  const PhysicsWorld* world = scene.system<PhysicsWorld>();
  ASSERT_NE(world, nullptr);
  EXPECT_EQ(world->colliderCount(), 0u);
  EXPECT_EQ(world->bodyCount(), shards.size());
  for (Object* shard : shards) {
    const Rigidbody* body = shard->getComponent<Rigidbody>();
    ASSERT_NE(body, nullptr);
    // The box stood at (2, 1, 5). Height is left out of the direction check because gravity also
    // changes the vertical speed.
    const Vec3 away = shard->transform().position() - Vec3(2.0f, 1.0f, 5.0f);
    const Vec3 sideways(body->velocity().x, 0.0f, body->velocity().z);
    // One push of 150 N over a step on 1 kg is 3 units a second, away from the middle.
    EXPECT_GT(glm::dot(sideways, Vec3(away.x, 0.0f, away.z)), 0.0f);
    // The push's 3 units a second, two steps of gravity (about 0.39) and a small margin: roughly
    // 3.40 in all.
    EXPECT_LT(glm::length(body->velocity()), 3.0f + 9.81f * 2.0f * float(kFrame) + 0.01f);
  }
}

TEST_F(MeshFractureTest, RandomValuesDrawTheCascadesAndAWholeForceEachTime) {
  // Indexed by cascade count, 0 to 6. The fatal bounds checks below keep the index inside it.
  std::vector<int> seen(7, 0);
  for (int i = 0; i < 60; ++i) {
    Object& block = scene.createObject("Block");
    block.addComponent<MeshRenderer>().mesh = builtinMesh("hexPrism");
    MeshFracture& burst = block.addComponent<MeshFracture>();
    // Lies outside the 3 to 6 that may be drawn, so using this setting instead of a draw would
    // fail the first check.
    burst.cutCascades = 1;
    burst.fracture();
    ASSERT_GE(burst.lastCascades(), 3);
    ASSERT_LE(burst.lastCascades(), 6);
    ++seen[static_cast<std::size_t>(burst.lastCascades())];
    EXPECT_GE(burst.lastForce(), 50.0f);
    EXPECT_LE(burst.lastForce(), 199.0f);
    EXPECT_EQ(burst.lastForce(), std::floor(burst.lastForce()));
    run(kFrame);
  }
  for (int cascades = 3; cascades <= 6; ++cascades) {
    EXPECT_GT(seen[static_cast<std::size_t>(cascades)], 0) << cascades;
  }
}

TEST_F(MeshFractureTest, BreaksOncePerObjectAndAnObjectWithoutAMeshJustGoes) {
  fracture->randomValues = false;
  fracture->cutCascades = 1;
  fracture->fracture();
  fracture->fracture();  // a second bullet in the same frame
  run(kFrame);
  // One cut makes two pieces; a second break in the same frame would leave more.
  EXPECT_EQ(pieces().size(), 2u);

  Object& bare = scene.createObject("Checkpoint");
  bare.addComponent<MeshFracture>().fracture();
  // The reference can still be taken after fracture(), since the object lasts until the frame
  // ends.
  Ref<Object> gone = bare;
  run(kFrame);
  EXPECT_FALSE(gone);
}

TEST_F(MeshFractureTest, IsKnownToSceneDataWithItsSettingsAndOperation) {
  // Has to come before the lookup, which searches the global registry.
  registerFxComponents();
  const ComponentType* type = ComponentRegistry::global().find("MeshFracture");
  ASSERT_NE(type, nullptr);
  for (const char* field : {"cutCascades", "explodeForce", "randomValues"}) {
    EXPECT_NE(type->field(field), nullptr) << field;
  }
  ASSERT_NE(type->operation("fracture"), nullptr);
  MeshFracture defaults;
  EXPECT_EQ(defaults.cutCascades, 1);
  EXPECT_EQ(defaults.explodeForce, 0.0f);
  EXPECT_TRUE(defaults.randomValues);
}

}  // namespace
