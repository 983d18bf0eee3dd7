/*
 * Loads a scene, dumps it to JSON, loads that text into a second scene and dumps again; the two
 * dumps must agree. Since a fault shared by both dumps would go unseen, the second scene's
 * references, layers and object count are checked directly as well. A further test fixes the form
 * in which the dump writes fields and references.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/data/SceneDump.h"
#include "platform/data/support/DataFixture.h"

namespace data_test {
namespace {

using RoundTrip = DataFixture;
using Json = nlohmann::ordered_json;

/// Whether two dumps hold the same objects and fields; rotations written as
/// Euler angles may differ in their last bits, so numbers are compared closely.
bool same(const Json& a, const Json& b, const std::string& where, std::string& difference) {
  // Integers and floats are compared alike: 1 and 1.00005 agree, 1 and 1.001 do not and fall
  // through to the message at the end.
  if (a.is_number() && b.is_number()) {
    if (std::abs(a.get<double>() - b.get<double>()) <= 1e-4) {
      return true;
    }
  } else if (a.type() == b.type() && (a.is_array() || a.is_object()) && a.size() == b.size()) {
    if (a.is_array()) {
      for (std::size_t i = 0; i < a.size(); ++i) {
        if (!same(a[i], b[i], where + "[" + std::to_string(i) + "]", difference)) {
          return false;
        }
      }
      return true;
    }
    // The sizes are equal here, so finding each key of a in b proves the key sets equal. The order
    // of the keys does not matter.
    for (auto it = a.begin(); it != a.end(); ++it) {
      if (!b.contains(it.key()) ||
          !same(it.value(), b[it.key()], where + "." + it.key(), difference)) {
        // A nested mismatch has already written its own, deeper place. Only a key missing from b
        // leaves the text empty, so the caller must pass an empty string in.
        difference = difference.empty() ? where + "." + it.key() : difference;
        return false;
      }
    }
    return true;
  } else if (a == b) {
    return true;
  }
  difference = where + ": " + a.dump() + " against " + b.dump();
  return false;
}

TEST_F(RoundTrip, LoadDumpLoadGivesTheSameObjectsAndFields) {
  Scene first;
  ASSERT_TRUE(loadFixture("scenes/Game.json", first).ok());
  // With the resources at hand, the dump can write a reference to a template as that template's
  // path.
  const DumpOptions options{&resources};
  const Json dumped = dumpScene(first, options);

  Scene second;
  const LoadReport report = loadScene(dumped.dump(2), "dump.json", second, context);
  ASSERT_TRUE(report.ok()) << report.text() << dumped.dump(2);
  std::string difference;
  EXPECT_TRUE(same(dumped, dumpScene(second, options), "", difference)) << difference;

  // The dump is more than a copy of itself: the second scene is wired as the first.
  const Runner& runner = *at(second, "Player").getComponent<Runner>();
  EXPECT_EQ(runner.waypoints[0].get(), &at(second, "Track/GatePair3/Left"));
  EXPECT_EQ(runner.partner.get(), at(second, "Player/Member[1]").getComponent<Runner>());
  // The address must match: a reference read back from the dump names the shared template, not a
  // copy.
  EXPECT_EQ(runner.lanes[0].prefab.get(), resources.load("Effects/Spark").object);
  EXPECT_EQ(runner.onFinish.operation, "finish");
  EXPECT_EQ(runner.shape, assets.find("shape", "Shapes/Hex"));
  EXPECT_EQ(at(second, "Track/Finish").getComponent<Car>()->towing.get(),
            at(second, "Track/Finish").getComponent<Car>());
  EXPECT_FALSE(at(second, "Player/Member[1]").activeSelf());
  EXPECT_FALSE(second.layers().collides(8, 9));
  EXPECT_EQ(second.objectCount(), first.objectCount());
}

TEST_F(RoundTrip, DumpNamesFieldsAsTheDescriptionDoes) {
  Scene scene;
  ASSERT_TRUE(loadFixture("scenes/Game.json", scene).ok());
  const Json player = dumpObject(at(scene, "Player"), {&resources});
  EXPECT_EQ(player["name"], "Player");
  EXPECT_EQ(player["layer"], 8);
  const Json& fields = player["components"][0]["fields"];
  EXPECT_EQ(fields["speed"], 4.5);
  // 128/255 as a float is written with the few digits that identify it, 0.5019608, and not with
  // the longer digits of its value as a double.
  EXPECT_EQ(fields["tint"], Json::array({1.0, 0.5019608, 0.0, 0.5019608}));
  // ordered_json compares members in order, so "ref" has to be written before "component". The [1]
  // is needed because two members share the name.
  EXPECT_EQ(fields["partner"], Json({{"ref", "Player/Member[1]"}, {"component", "Runner"}}));
  EXPECT_EQ(fields["lanes"][0]["prefab"], Json({{"prefab", "Effects/Spark"}}));
  EXPECT_EQ(fields["shape"], "Shapes/Hex");
  EXPECT_TRUE(fields["waypoints"][2].is_null());

  // Without resources there is no path to give, so the reference is marked as outside and carries
  // the object's name.
  const Json withoutResources = dumpFields(*at(scene, "Player").getComponent<Runner>());
  EXPECT_EQ(withoutResources["lanes"][0]["prefab"], Json({{"outside", "Spark"}}));
}

}  // namespace
}  // namespace data_test
