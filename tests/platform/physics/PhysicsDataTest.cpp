/*
 * Checks the physics components as data: their registered names and fields, what a copy takes
 * over, and how bad values are kept out of the world. Values get in by two paths, through the
 * setters or straight into a field by its FieldDesc, and the second passes the setters' checks by.
 * Frames are run before colliders are counted, through the run helper of the PhysicsScene fixture.
 * The test of bad input depends on the build: without NDEBUG the process must stop with a message,
 * with it the value must be ignored.
 */
#include <limits>

#include "PhysicsFixture.h"

namespace physics_test {
namespace {

using PhysicsData = PhysicsScene;

// Keeps the order of type.fields, so the comparisons below fix the order of the fields as well as
// their names.
std::vector<std::string> fieldNames(const ComponentType& type) {
  std::vector<std::string> names;
  for (const FieldDesc& field : type.fields) {
    names.push_back(field.name);
  }
  return names;
}

TEST(PhysicsComponents, SceneDataKnowsThemByNameWithTheirFields) {
  // The lookups by name go to the global registry, so registration has to come first.
  registerPhysicsComponents();
  const ComponentType* box = ComponentRegistry::global().find("BoxCollider");
  const ComponentType* rigidbody = ComponentRegistry::global().find("Rigidbody");
  ASSERT_NE(box, nullptr);
  ASSERT_NE(rigidbody, nullptr);
  EXPECT_EQ(fieldNames(*box), (std::vector<std::string>{"enabled", "isTrigger", "center", "size"}));
  EXPECT_EQ(
      fieldNames(*rigidbody),
      (std::vector<std::string>{"enabled", "isKinematic", "useGravity", "freezeRotation", "mass"}));
  EXPECT_TRUE(box->isA(componentType<Collider>()));
  ASSERT_NE(box->create, nullptr);
  EXPECT_EQ(componentType<Collider>().create, nullptr) << "only concrete colliders are made";
}

TEST_F(PhysicsData, ACopyKeepsEverySettingAndTakesPartOnItsOwn) {
  // A loose shooter with its collider and gravity off, copied as the split copy is.
  Object& shooter = box("shooter", {0.0f, 0.0f, 0.0f}, {0.5f, 2.0f, 0.5f}, true);
  auto& collider = *shooter.getComponent<BoxCollider>();
  collider.setCenter({0.0f, 1.0f, 0.0f});
  collider.setEnabled(false);
  Rigidbody& rigidbody = body(shooter, false, false);
  rigidbody.setMass(3.0f);
  rigidbody.setFreezeRotation(false);

  // Copied while the collider is off and gravity is disabled, so the copy must take over the
  // switched-off state as well as the sizes and numbers.
  Object& copy = scene.instantiate(shooter, {5.0f, 0.0f, 0.0f}, identityQuat());
  auto* copiedCollider = copy.getComponent<BoxCollider>();
  auto* copiedBody = copy.getComponent<Rigidbody>();
  ASSERT_NE(copiedCollider, nullptr);
  ASSERT_NE(copiedBody, nullptr);
  EXPECT_TRUE(copiedCollider->isTrigger());
  EXPECT_FALSE(copiedCollider->enabled());
  EXPECT_EQ(copiedCollider->center(), Vec3(0.0f, 1.0f, 0.0f));
  EXPECT_EQ(copiedCollider->size(), Vec3(0.5f, 2.0f, 0.5f));
  EXPECT_FALSE(copiedBody->useGravity());
  EXPECT_FALSE(copiedBody->freezeRotation());
  EXPECT_FLOAT_EQ(copiedBody->mass(), 3.0f);

  // The copy's collider comes back on its own and meets what stands at its centre.
  Object& zone = box("zone", {5.0f, 1.0f, 0.0f}, Vec3(0.5f), true);
  listen(zone);
  // The copy stands at x = 5 and its collider's centre is 1 above it, exactly where the zone is.
  // The log stays empty only because that collider is still off.
  run(3);
  EXPECT_TRUE(log.empty());
  copiedCollider->setEnabled(true);
  // Switched on for the copy alone, so the original's unchanged height shows that the two bodies
  // share no setting.
  copiedBody->setUseGravity(true);
  run(1);
  // The copy keeps the name "shooter". The original is 5 units away with its collider off, so this
  // entry can only come from the copy.
  EXPECT_EQ(count("zone:trigger:shooter"), 1u);
  EXPECT_FLOAT_EQ(shooter.transform().position().y, 0.0f) << "the original keeps gravity off";
}

TEST_F(PhysicsData, ATemplateSceneHasNoPhysics) {
  Scene templates(Scene::Mode::Templates);
  Object& prefab = templates.createObject("prefab");
  prefab.addComponent<BoxCollider>();
  prefab.addComponent<Rigidbody>();
  EXPECT_EQ(templates.system<PhysicsWorld>(), nullptr);
  Object& copy = scene.instantiate(prefab);
  // The world exists as soon as the copy is in an ordinary scene, before a frame has run.
  EXPECT_NE(scene.system<PhysicsWorld>(), nullptr);
  run(1);
  EXPECT_EQ(scene.system<PhysicsWorld>()->colliderCount(), 1u);
  EXPECT_EQ(copy.getComponent<BoxCollider>()->attachedRigidbody(), copy.getComponent<Rigidbody>());
}

TEST_F(PhysicsData, ABoxWrittenPastItsSettersNeverReachesTheWorld) {
  Object& crate = box("crate", Vec3(0.0f));
  auto& collider = *crate.getComponent<BoxCollider>();
  run(1);
  ASSERT_EQ(PhysicsWorld::of(scene).colliderCount(), 1u);
  // Points into the collider itself, so the writes below change the size without calling setSize.
  Vec3& size = *static_cast<Vec3*>(collider.type().field("size")->in(collider));
  size = Vec3(1.0f, 0.0f, 1.0f);
  // Each direct write is followed by a move and a frame before the count is read. The zero height
  // takes the count from 1 to 0, and the valid size brings it back to 1.
  crate.transform().setPosition({1.0f, 0.0f, 0.0f});
  run(1);
  EXPECT_EQ(PhysicsWorld::of(scene).colliderCount(), 0u);
  size = Vec3(1.0f);
  crate.transform().setPosition({2.0f, 0.0f, 0.0f});
  run(1);
  EXPECT_EQ(PhysicsWorld::of(scene).colliderCount(), 1u);
}

#ifndef NDEBUG
using PhysicsDataDeathTest = PhysicsScene;

TEST_F(PhysicsDataDeathTest, BadInputStopsWithAMessageInDebugBuilds) {
  // In this style the child process runs the test again from its start up to the statement that
  // should die. The parent's scene is not touched by the calls below.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  auto& collider = scene.createObject("box").addComponent<BoxCollider>();
  auto& rigidbody = scene.createObject("body").addComponent<Rigidbody>();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_DEATH(collider.setSize({1.0f, 0.0f, 1.0f}), "size must be above 0");
  EXPECT_DEATH(collider.setSize({1.0f, -2.0f, 1.0f}), "size must be above 0");
  // NaN compares false with everything, so a check that only rejects size <= 0 would let it
  // through.
  EXPECT_DEATH(collider.setSize({nan, 1.0f, 1.0f}), "size must be above 0");
  EXPECT_DEATH(collider.setCenter({nan, 0.0f, 0.0f}), "centre must be finite");
  EXPECT_DEATH(rigidbody.setVelocity({0.0f, nan, 0.0f}), "velocity must be finite");
  EXPECT_DEATH(rigidbody.addImpulse({0.0f, nan, 0.0f}), "impulse must be finite");
  EXPECT_DEATH(rigidbody.setMass(0.0f), "mass must be finite and above 0");
  EXPECT_DEATH(PhysicsWorld::of(scene).setGravity({nan, 0.0f, 0.0f}), "gravity must be finite");
  EXPECT_DEATH(rigidbody.transform().setPosition({nan, 0.0f, 0.0f}), "finite");
  EXPECT_DEATH(
      {
        // A bad size from scene data is caught when the collider would join the world.
        Scene other;
        Object& object = other.createObject("fromData");
        object.setActive(false);
        auto& loaded = object.addComponent<BoxCollider>();
        const FieldDesc* size = loaded.type().field("size");
        *static_cast<Vec3*>(size->in(loaded)) = Vec3(0.0f);
        object.setActive(true);
      },
      "size above 0");
}
#else
// Good values are in place before the bad ones arrive, so each getter must still return the last
// good one: size 2, centre 0, velocity 1 along x and mass 1.
TEST_F(PhysicsData, BadInputIsIgnoredInReleaseBuilds) {
  Object& crate = box("crate", Vec3(0.0f), Vec3(2.0f));
  auto& collider = *crate.getComponent<BoxCollider>();
  Rigidbody& rigidbody = body(crate);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  collider.setSize({1.0f, 0.0f, 1.0f});
  collider.setSize({-1.0f, 1.0f, 1.0f});
  collider.setCenter({nan, 0.0f, 0.0f});
  rigidbody.setVelocity({1.0f, 0.0f, 0.0f});
  rigidbody.setVelocity({nan, 0.0f, 0.0f});
  rigidbody.setMass(-1.0f);
  crate.transform().setPosition({nan, 0.0f, 0.0f});
  EXPECT_EQ(collider.size(), Vec3(2.0f));
  EXPECT_EQ(collider.center(), Vec3(0.0f));
  EXPECT_EQ(rigidbody.velocity(), Vec3(1.0f, 0.0f, 0.0f));
  EXPECT_FLOAT_EQ(rigidbody.mass(), 1.0f);

  // A bad size from scene data keeps the collider out of the world.
  Object& loadedObject = scene.createObject("fromData");
  // Inactive while the zero size is written, so the bad value is already there when
  // setActive(true) lets the collider try to join.
  loadedObject.setActive(false);
  auto& loaded = loadedObject.addComponent<BoxCollider>();
  *static_cast<Vec3*>(loaded.type().field("size")->in(loaded)) = Vec3(0.0f);
  loadedObject.setActive(true);
  run(10);
  // Two colliders exist in the scene, but only the crate's is counted.
  EXPECT_EQ(PhysicsWorld::of(scene).colliderCount(), 1u);
  // Ten frames of 0.02 s at 1 unit per second give 0.2. This also shows that the NaN position was
  // dropped, since the crate still started from 0.
  EXPECT_NEAR(crate.transform().position().x, 0.2f, 1e-3f);
  EXPECT_TRUE(isFinite(crate.transform().position()));
}
#endif

}  // namespace
}  // namespace physics_test
