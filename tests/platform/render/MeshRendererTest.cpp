/*
 * Checks who sees a change when renderers share a material, and that scene data can reach render
 * components by name. The fixture puts one green material on two renderers, so a test can recolour
 * it through one handle and read the result through the others. Asking a renderer for its own
 * material splits it from the rest, and the middle tests follow that split. The registry tests
 * look up component types and write a field through its descriptor.
 */
#include <gtest/gtest.h>

#include "platform/core/Core.h"
#include "platform/render/BuiltinMeshes.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderComponents.h"

using namespace platform;

namespace {

const Vec4 kGreen{0.1f, 0.8f, 0.2f, 1.0f};
const Vec4 kRed{0.9f, 0.1f, 0.1f, 1.0f};

struct TwoRenderers : ::testing::Test {
  TwoRenderers()
      : shared(Material::make(kGreen, Material::Blend::Opaque, "materials/green")),
        a(scene.createObject("a").addComponent<MeshRenderer>()),
        b(scene.createObject("b").addComponent<MeshRenderer>()) {
    a.setSharedMaterial(shared);
    b.setSharedMaterial(shared);
  }

  // Members are initialised in declaration order, so the scene must stand before a and b, which
  // refer to components made in it.
  Scene scene;
  std::shared_ptr<Material> shared;
  MeshRenderer& a;
  MeshRenderer& b;
};

TEST_F(TwoRenderers, ASharedMaterialRecoloursEveryRendererThatHoldsIt) {
  shared->color = kRed;
  EXPECT_EQ(a.color(), kRed);
  EXPECT_EQ(b.color(), kRed);
}

TEST_F(TwoRenderers, TheRenderersOwnMaterialIsACopyMadeOnce) {
  Material& own = a.material();
  EXPECT_NE(&own, shared.get());
  EXPECT_EQ(own.color, kGreen);
  EXPECT_EQ(own.path(), "materials/green");
  // Only the copy is changed: a turns red through it while b and the shared material stay green,
  // so the copy replaced the shared material in a alone.
  own.color = kRed;
  EXPECT_EQ(a.color(), kRed);
  EXPECT_EQ(b.color(), kGreen);
  EXPECT_EQ(shared->color, kGreen);
  EXPECT_EQ(&a.material(), &own) << "later calls give the same copy";

  // Setting a material gives it up: the next call copies the new one.
  a.setMaterial(shared);
  // Read before material() is called again, since that call gives the renderer a copy of its own.
  EXPECT_EQ(a.sharedMaterial(), shared);
  EXPECT_NE(&a.material(), shared.get());
}

TEST_F(TwoRenderers, ACopiedObjectSharesTheMaterialUntilItAsksForItsOwn) {
  Object& copy = scene.instantiate(a.object());
  auto* renderer = copy.getComponent<MeshRenderer>();
  ASSERT_NE(renderer, nullptr);
  EXPECT_EQ(renderer->sharedMaterial(), shared);
  renderer->material().color = kRed;
  EXPECT_EQ(a.color(), kGreen);
}

TEST(MaterialCopy, CopiesTheWholeLookIntoANewMaterial) {
  auto pane = Material::make({1.0f, 1.0f, 1.0f, 0.4f}, Material::Blend::Transparent);
  pane->unlit = true;
  const auto copy = pane->copy();
  EXPECT_NE(copy, pane);
  EXPECT_TRUE(copy->transparent());
  EXPECT_TRUE(copy->unlit);
  EXPECT_EQ(copy->color, pane->color);
  EXPECT_EQ(copy->assetKind(), "material");
}

TEST(RenderComponents, AreKnownToSceneDataByNameWithTheirFields) {
  registerRenderComponents();
  const ComponentRegistry& registry = ComponentRegistry::global();
  for (const char* name : {"MeshRenderer", "SkinnedMeshRenderer", "Camera", "Light", "Animator",
                           "TrailRenderer", "ParticleEmitter"}) {
    EXPECT_NE(registry.find(name), nullptr) << name;
  }
  const ComponentType* renderer = registry.find("MeshRenderer");
  ASSERT_NE(renderer, nullptr);
  const FieldDesc* mesh = renderer->field("mesh");
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(mesh->type->assetKind, "mesh");
  EXPECT_TRUE(mesh->required);
  ASSERT_NE(renderer->field("material"), nullptr);
  EXPECT_EQ(renderer->field("material")->type->assetKind, "material");
  EXPECT_TRUE(registry.find("SkinnedMeshRenderer")->isA(*renderer));
  EXPECT_NE(registry.find("ParticleEmitter")->field("startColor"), nullptr);
  EXPECT_NE(registry.find("Camera")->field("nearClipPlane"), nullptr);
}

TEST(RenderComponents, AMaterialFieldTakesOnlyMaterials) {
  const FieldDesc* field = componentType<MeshRenderer>().field("material");
  ASSERT_NE(field, nullptr);
  Scene scene;
  MeshRenderer& renderer = scene.createObject("r").addComponent<MeshRenderer>();
  // The setter answers false for an asset of the wrong kind. A mesh is turned down here, while the
  // red material is taken and shows in color().
  EXPECT_FALSE(field->type->setAsset(field->in(renderer), builtinMesh("box")));
  EXPECT_TRUE(field->type->setAsset(field->in(renderer), Material::make(kRed)));
  EXPECT_EQ(renderer.color(), kRed);
}

}  // namespace
