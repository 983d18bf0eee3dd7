/*
 * Checks how templates are loaded, copied into scenes and forgotten again. Resources turns a path
 * such as "Gates/GatePair" into a file under resources/ and keeps the loaded object, which
 * instances in scene files and scene.instantiate then copy. The tests compare copies with their
 * template, to show that overrides and internal references belong to the copy alone. The fixture
 * supplies the resources, the assets and the helpers that load a scene and find an object by its
 * path.
 */
#include <gtest/gtest.h>

#include "platform/data/support/DataFixture.h"

namespace data_test {
namespace {

using Prefabs = DataFixture;

TEST_F(Prefabs, AnInstanceCopiesTheTemplateAndAppliesItsOverrides) {
  Scene scene;
  ASSERT_TRUE(loadFixture("scenes/Game.json", scene).ok());
  Object& pair = at(scene, "Track/GatePair3");
  EXPECT_EQ(pair.tag(), "Gate") << "what the instance does not override comes from the template";
  EXPECT_EQ(pair.transform().localPosition(), Vec3(0.0f, 0.0f, 120.0f));

  // The template holds moving false, and true here can only come from the instance's override.
  const Gate& root = *pair.getComponent<Gate>();
  EXPECT_TRUE(root.moving);
  EXPECT_EQ(root.value, 1);
  EXPECT_EQ(root.label.get(), &at(scene, "Track/GatePair3/Label"))
      << "references inside the template point into the instance";

  Object& left = at(scene, "Track/GatePair3/Left");
  EXPECT_EQ(left.transform().localPosition(), Vec3(-2.0f, 0.0f, 0.0f));
  const Gate& leftGate = *left.getComponent<Gate>();
  // The template's value is 2, checked at the end of this test; the override makes it 3 in this
  // instance only.
  EXPECT_EQ(leftGate.value, 3);
  ASSERT_EQ(leftGate.shapes.size(), 1u);
  EXPECT_EQ(leftGate.shapes[0]->sides, 4);
  EXPECT_FALSE(at(scene, "Track/GatePair3/Left/Label").activeSelf());
  EXPECT_EQ(at(scene, "Track/GatePair3/Right").getComponent<Gate>()->value, -2);

  // The template itself is untouched by the overrides.
  Object* original = resources.load("Gates/GatePair").object;
  ASSERT_NE(original, nullptr);
  EXPECT_EQ(original->child(0)->getComponent<Gate>()->value, 2);
  EXPECT_FALSE(original->getComponent<Gate>()->moving);
  EXPECT_TRUE(original->child(0)->child(0)->activeSelf());
  EXPECT_EQ(original->child(0)->getComponent<Gate>()->shapes[0],
            assets.find("shape", "Builtin/Circle"));
}

TEST_F(Prefabs, TemplatesLoadOnceByPathAndNameTheirFile) {
  const TemplateLoad first = resources.load("Gates/GatePair");
  ASSERT_TRUE(first) << first.report.text();
  EXPECT_EQ(first.object->name(), "GatePair");
  // The same pointer comes back, so the second call did not build a second template. Code that
  // compares prefab references by address relies on this.
  EXPECT_EQ(resources.load("Gates/GatePair").object, first.object);
  EXPECT_EQ(resources.pathOf(*first.object), "Gates/GatePair");
  EXPECT_EQ(resources.pathOf(*first.object->child(0)), "") << "only roots are templates";
  EXPECT_EQ(resources.fileOf("Levels/Level5"), fixtures() / "resources" / "Levels" / "Level5.json");
  EXPECT_FALSE(first.object->scene().isRunning()) << "templates are never called";
}

TEST_F(Prefabs, AMissingOrBrokenTemplateIsAnErrorValue) {
  struct Case {
    const char* path;
    const char* file;
    const char* says;
  };
  // The expected file is "resources/" + path + ".json" even for a path that is refused. An empty
  // path thus gives "resources/.json", and one that already ends in .json gives
  // "GatePair.json.json".
  for (const Case& c : {
           Case{"Levels/Level99", "resources/Levels/Level99.json",
                "there is no template \"Levels/Level99\""},
           Case{"Broken/Syntax", "resources/Broken/Syntax.json", "syntax error"},
           Case{"Broken/TwoRoots", "resources/Broken/TwoRoots.json", "exactly one root object"},
           Case{"Broken/Loop", "resources/Broken/Loop.json", "holds an instance of itself"},
           Case{"", "resources/.json", "an empty path"},
           Case{"../scenes/Game", "resources/../scenes/Game.json", "\"..\""},
           Case{"Gates//GatePair", "resources/Gates//GatePair.json", "empty parts"},
           Case{"Gates/GatePair.json", "resources/Gates/GatePair.json.json", "leaves out"},
       }) {
    SCOPED_TRACE(c.path);
    const TemplateLoad loaded = resources.load(c.path);
    EXPECT_FALSE(loaded);
    ASSERT_FALSE(loaded.report.ok());
    EXPECT_EQ(loaded.report.errors.front().file, c.file);
    EXPECT_NE(loaded.report.text().find(c.says), std::string::npos) << loaded.report.text();
  }
  EXPECT_FALSE(resources.load("Levels/Level99")) << "asking again gives the error again";
}

TEST_F(Prefabs, ALevelUsesTheGameScenesLayerNamesAndCopiesIntoARunningScene) {
  // The level names its layer by text, and that text has a number only once a layer table is set.
  // The later load of the same path succeeds without a call to forget, so this failure must not
  // outlast setLayerNames.
  EXPECT_FALSE(resources.load("Levels/Level1")) << "\"Track\" means nothing without the names";
  LayerTable names;
  names.setName(10, "Track");
  resources.setLayerNames(names);
  const TemplateLoad level = resources.load("Levels/Level1");
  ASSERT_TRUE(level) << level.report.text();
  EXPECT_EQ(level.object->layer(), 10);
  ASSERT_EQ(level.object->childCount(), 2u);
  EXPECT_EQ(level.object->child(0)->name(), "GatePair")
      << "an unnamed instance takes the template's name";
  // The second instance in the level carries 5 here, where the template's own Right gate is free
  // to differ.
  EXPECT_EQ(level.object->child(1)->child(1)->getComponent<Gate>()->value, 5);

  Scene scene;
  Object& copy = scene.instantiate(*level.object);
  const Gate& gate = *copy.child(1)->getComponent<Gate>();
  // Templates get no creation calls; the copy gets its own because this scene runs.
  EXPECT_TRUE(gate.isCreated());
  EXPECT_EQ(gate.label.get(), copy.child(1)->child(2)) << "copied references stay inside the copy";
}

TEST_F(Prefabs, AForgottenTemplateGoesWhileItsCopiesStayAndLoadsAgain) {
  const TemplateLoad first = resources.load("Gates/GatePair");
  ASSERT_TRUE(first) << first.report.text();
  // A Ref turns null when its object goes, so it can be tested after forget, when the plain
  // pointer in first must no longer be followed.
  const Ref<Object> original = first.object;
  Scene scene;
  Object& copy = scene.instantiate(*first.object);

  resources.forget("Gates/GatePair");
  // The copy made above must not keep the template alive, nor be taken down with it.
  EXPECT_FALSE(original) << "references to the template turn null";
  EXPECT_EQ(copy.child(0)->getComponent<Gate>()->value, 2) << "the copy keeps its fields";
  EXPECT_EQ(copy.getComponent<Gate>()->label.get(), copy.child(2))
      << "and its references inside itself";
  const TemplateLoad again = resources.load("Gates/GatePair");
  ASSERT_TRUE(again) << again.report.text();
  EXPECT_EQ(again.object->child(0)->getComponent<Gate>()->value, 2);

  EXPECT_FALSE(resources.load("Levels/Level99"));
  // Forgetting must leave the path loadable in the sense that the next load answers afresh, here
  // with the same error.
  resources.forget("Levels/Level99");  // a failure is forgotten too
  resources.forget("Gates/Nothing");   // as is a path never loaded
  EXPECT_FALSE(resources.load("Levels/Level99"));
}

}  // namespace
}  // namespace data_test
