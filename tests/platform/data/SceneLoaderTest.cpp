/*
 * Loads one large fixture scene and a few short texts, and checks both the result and the moment
 * things happen. Fields and references are filled first, creation calls follow, and a text with an
 * error changes nothing in the scene. Runner counts its creation calls in a static member, which
 * the tests that read it set to zero beforehand. A scene in template mode is filled in the same
 * way but gets no calls until a copy is made in a running scene.
 */
#include <gtest/gtest.h>

#include "platform/data/support/DataFixture.h"
#include "platform/time/FrameLoop.h"

namespace data_test {
namespace {

using SceneLoader = DataFixture;

// Rotations go through trigonometry, so vectors derived from them are compared with a tolerance
// and not bit for bit.
void expectNear(const Vec3& actual, const Vec3& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST_F(SceneLoader, FillsEveryKindOfFieldAndReference) {
  Scene scene;
  const LoadReport report = loadFixture("scenes/Game.json", scene);
  ASSERT_TRUE(report.ok()) << report.text();

  Object& player = at(scene, "Player");
  EXPECT_EQ(player.tag(), "Player");
  EXPECT_EQ(player.layer(), 8);
  expectNear(player.transform().localPosition(), {0.0f, 0.5f, -2.0f});
  expectNear(player.transform().forward(), {1.0f, 0.0f, 0.0f});
  expectNear(player.transform().localScale(), {1.0f, 2.0f, 1.0f});

  const Runner& runner = *player.getComponent<Runner>();
  EXPECT_TRUE(runner.loop);
  EXPECT_EQ(runner.laps, 3);
  EXPECT_FLOAT_EQ(runner.speed, 4.5f);
  EXPECT_EQ(runner.label, "lead");
  EXPECT_EQ(runner.offset, Vec2(1.0f, -1.0f));
  EXPECT_EQ(runner.direction, Vec3(0.0f, 0.0f, 1.0f));
  // 128 of 255 is the colour byte 0x80, about 0.502, here for both green and alpha.
  EXPECT_EQ(runner.tint, Vec4(1.0f, 128.0f / 255.0f, 0.0f, 128.0f / 255.0f));
  EXPECT_EQ(runner.target.get(), &at(scene, "Track/Finish"));
  // The index counts from 0 among siblings of the same name, so [1] is the second Member.
  Object& second = at(scene, "Player/Member[1]");
  EXPECT_EQ(runner.partner.get(), second.getComponent<Runner>());
  ASSERT_NE(runner.shape, nullptr);
  EXPECT_EQ(runner.shape->sides, 6);
  EXPECT_EQ(runner.shape->path(), "Shapes/Hex");
  EXPECT_EQ(runner.splits, (std::vector<float>{0.5f, 1.25f}));
  ASSERT_EQ(runner.waypoints.size(), 3u);
  EXPECT_EQ(runner.waypoints[0].get(), &at(scene, "Track/GatePair3/Left"));
  EXPECT_EQ(runner.waypoints[1].get(), &at(scene, "Track"));
  // A null entry keeps its place in the list, which is why the size above is 3 and not 2.
  EXPECT_FALSE(runner.waypoints[2]);
  ASSERT_EQ(runner.lanes.size(), 2u);
  EXPECT_EQ(runner.lanes[0].tag, "Bullet");
  EXPECT_EQ(runner.lanes[0].count, 20);
  EXPECT_EQ(runner.lanes[0].prefab.get(), resources.load("Effects/Spark").object)
      << "a prefab reference names the template itself";
  EXPECT_EQ(runner.lanes[1].tag, "Splat");
  EXPECT_EQ(runner.lanes[1].count, 0) << "a field the data leaves out keeps its default";

  Object& first = at(scene, "Player/Member[0]");
  EXPECT_EQ(runner.onFinish.target.get(), first.getComponent<Runner>());
  // Invoking the action runs the operation on the target found above, and that runner's own
  // counter shows that the right one was called.
  EXPECT_TRUE(runner.onFinish.invoke());
  EXPECT_EQ(first.getComponent<Runner>()->finishes, 1);
  // The two runners refer to each other, so neither could be completed before the other exists.
  EXPECT_EQ(first.getComponent<Runner>()->partner.get(), &runner);

  EXPECT_FALSE(second.activeSelf());
  EXPECT_FALSE(second.getComponent<Runner>()->enabled());

  const Car& car = *at(scene, "Track/Finish").getComponent<Car>();
  EXPECT_EQ(car.wheels, 6) << "a base class's field";
  EXPECT_EQ(car.towing.get(), &car) << "a base type names the components of its kinds";

  EXPECT_EQ(scene.layers().find("Bullet"), 9);
  // A layer can be set not to collide with itself. The pair 9 and 8 is off as well, while 8 and
  // 10, which no entry switches off, still collide.
  EXPECT_FALSE(scene.layers().collides(9, 9));
  EXPECT_FALSE(scene.layers().collides(9, 8));
  EXPECT_TRUE(scene.layers().collides(8, 10));
  EXPECT_EQ(scene.roots().size(), 2u);
}

TEST_F(SceneLoader, CreationCallsComeAfterEveryFieldAndReferenceOfTheLoadIsSet) {
  Scene scene;
  // The counter is static and keeps what earlier tests in the same process added.
  Runner::created = 0;
  ASSERT_TRUE(loadFixture("scenes/Game.json", scene).ok());
  const Runner& lead = *at(scene, "Player").getComponent<Runner>();
  EXPECT_TRUE(lead.partnerSetAtCreate) << "its partner comes later in the file";
  EXPECT_TRUE(lead.targetSetAtCreate);
  // The scene has three runners: the Player's and those of its two members. Member[1] is inactive,
  // which leaves 2.
  EXPECT_EQ(Runner::created, 2) << "the runner on the inactive member waits for activation";
  EXPECT_TRUE(at(scene, "Player/Member[0]").getComponent<Runner>()->partnerSetAtCreate);

  FrameLoop loop;
  loop.runFrame(scene, 1.0 / 60.0);
  EXPECT_TRUE(lead.hasRun());
}

TEST_F(SceneLoader, AFileWithAnyErrorLeavesTheSceneAsItWas) {
  Scene scene;
  scene.createObject("Existing");
  scene.layers().setName(3, "Kept");
  Runner::created = 0;
  // "Fine" comes before the faulty object, so a loader that added objects while reading would
  // leave it behind. The layer table precedes both and must not be applied either.
  const LoadReport report = loadText(R"({
    "layers": {"Player": 8},
    "objects": [
      {"name": "Fine", "components": [{"type": "Runner", "fields": {"laps": 2}}]},
      {"name": "Broken", "components": [{"type": "Runner", "fields": {"laps": "two"}}]}
    ]})",
                                     scene);
  ASSERT_FALSE(report.ok());
  EXPECT_EQ(scene.objectCount(), 1u);
  EXPECT_EQ(scene.layers().find("Kept"), 3);
  EXPECT_EQ(scene.layers().find("Player"), -1);
  EXPECT_EQ(Runner::created, 0) << "nothing of a broken file starts";
}

TEST_F(SceneLoader, AddsObjectsAfterTheRootsThereAndKeepsTheLayersWithoutATable) {
  Scene scene;
  scene.createObject("First");
  scene.layers().setName(3, "Kept");
  ASSERT_TRUE(loadText(R"({"objects": [{"name": "Second"}, {"name": "Third"}]})", scene).ok());
  // The one root that was there and the two new ones, in file order.
  ASSERT_EQ(scene.roots().size(), 3u);
  EXPECT_EQ(scene.roots()[1]->name(), "Second");
  EXPECT_EQ(scene.roots()[2]->name(), "Third");
  EXPECT_EQ(scene.layers().find("Kept"), 3);
}

TEST_F(SceneLoader, LoadsIntoATemplateSceneWithoutCallingAnything) {
  Scene templates(Scene::Mode::Templates);
  Runner::created = 0;
  ASSERT_TRUE(loadFixture("scenes/Game.json", templates).ok());
  EXPECT_EQ(Runner::created, 0);
  Scene running;
  Object& copy = running.instantiate(at(templates, "Player"));
  // The copy brings the Player and its two members; the inactive one is again not created.
  EXPECT_EQ(Runner::created, 2);
  // The target is the copy's own first member, not the one in the template scene.
  EXPECT_EQ(copy.getComponent<Runner>()->onFinish.target.get(),
            copy.child(0)->getComponent<Runner>());
}

}  // namespace
}  // namespace data_test
