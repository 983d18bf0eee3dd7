#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/support/BrokenAssets.h"
#include "app/support/HeadlessRun.h"
#include "platform/core/Scene.h"

namespace {

using apptest::kFrame;
using Json = nlohmann::json;

/// A level-1 track of the shipped game with `Track/Ramp` laid on it: two
/// ramps end to end at z = 12 and 14.6 (one jump), one alone at z = 30, and
/// the finish line at z = 60. Nothing else stands on the track, so every
/// change of height the squad makes is a ramp's doing. The player never drags.
constexpr const char* kRampTrack = R"({"objects": [{"name": "Level1", "children": [
  {"name": "Floor", "tag": "Floor", "layer": "Floor",
   "transform": {"position": [0, -0.25, 30], "scale": [8, 0.5, 80]},
   "components": [{"type": "MeshRenderer", "fields": {"mesh": "box", "material": "Floor"}},
                  {"type": "BoxCollider", "fields": {}}]},
  {"prefab": "Track/Ramp", "name": "RampA", "transform": {"position": [0, 0, 12]}},
  {"prefab": "Track/Ramp", "name": "RampB", "transform": {"position": [0, 0, 14.6]}},
  {"prefab": "Track/Ramp", "name": "RampC", "transform": {"position": [0, 0, 30]}},
  {"name": "FinishLine", "tag": "FinishLine", "layer": "Track",
   "transform": {"position": [0, 0.01, 60], "scale": [8, 0.05, 1.5]},
   "components": [{"type": "BoxCollider", "fields": {"size": [1, 40, 1]}}]}]}]})";

struct RampTrack {
  apptest::BrokenAssets assets;
  apptest::HeadlessRun run{{{"level", 1}}};
  std::unique_ptr<app::GameApp>& game = run.game;
  std::filesystem::path trace = run.data.path() / "trace.jsonl";

  RampTrack() {
    assets.write("resources/Levels/Level1.json", kRampTrack);
    std::ofstream(run.data.path() / "start.txt") << "0.5 press StartButton\n";
    run.assets = assets.root.path();
    run.options.scriptPath = (run.data.path() / "start.txt").string();
    run.options.tracePath = trace.string();
    run.remake();
  }
  /// The traced events named `name`; ends the run.
  std::vector<Json> events(const std::string& name) {
    game = nullptr;  // closes the trace
    std::vector<Json> found = apptest::traceEvents(trace);
    std::erase_if(found, [&name](const Json& event) { return event["event"] != name; });
    return found;
  }
};

TEST(RampTrack, TheSquadJumpsOverEachRampAndRunsOnWithEveryMember) {
  RampTrack run;
  ASSERT_TRUE(run.game->init());
  const platform::Object* player = run.game->scene().find("Player");
  ASSERT_NE(player, nullptr);
  float top = 0.0f;
  float topOverPair = 0.0f;
  float heightOverRampC = 0.0f;
  const platform::Object* hint = run.game->scene().find("FirstLevelHint");
  ASSERT_NE(hint, nullptr);
  for (int i = 0; i < static_cast<int>(8.0 / kFrame); ++i) {
    run.game->frame(kFrame);
    const platform::Vec3 at = player->transform().position();
    top = std::max(top, at.y);
    if (at.z > 12.0f && at.z < 16.0f) {
      topOverPair = std::max(topOverPair, at.y);
    }
    if (std::abs(at.z - 30.9f) < 0.1f) {
      heightOverRampC = at.y;  // over the high end of the slope
    }
  }
  ASSERT_EQ(run.game->failure(), "");
  const platform::Vec3 end = player->transform().position();
  EXPECT_NEAR(top, 2.15f, 0.1f) << "a ramp lifts the squad by 2.15";
  EXPECT_GT(topOverPair, 2.0f) << "the squad is in the air over both ramps of the pair";
  EXPECT_GT(heightOverRampC, 1.5f) << "it flies over the slope rather than climbing it";
  EXPECT_NEAR(end.y, 0.0f, 0.05f) << "and lands back on the floor";
  EXPECT_GT(end.z, 6.0f * 7.5f * 0.95f) << "no ramp holds the squad back";
  EXPECT_EQ(player->children().size(), 2u) << "no ramp knocks a member out";
  EXPECT_TRUE(hint->activeInHierarchy()) << "level 1 without a drag: the steering hint stays";
  for (int i = 0; i < 600 && player->transform().position().z < 60.5f; ++i) {
    run.game->frame(kFrame);
  }
  run.game->frame(kFrame);
  EXPECT_FALSE(hint->activeInHierarchy()) << "and goes at the finish line";
  EXPECT_EQ(run.events("jump").size(), 2u) << "the pair end to end makes one jump, the third one";
}

}  // namespace
