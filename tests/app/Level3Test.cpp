/*
 * Plays level 3 headless from two input scripts and checks the final dump and the traced events,
 * then gives the level checker broken JSON and looks for the words its report must hold.
 * SquadTrack ties a run to a trace file; its play returns dump and events together, and named
 * picks one kind of event out of that list. Playing ends the run, so a test builds its own track
 * and plays it once.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/CheckLevels.h"
#include "app/support/BrokenAssets.h"
#include "app/support/HeadlessRun.h"
#include "platform/store/support/TempFolder.h"

namespace {

using apptest::BrokenAssets;
using apptest::kAssets;
using apptest::kScenarios;
using Json = nlohmann::json;

/// Level 3, the squad's test track, run headless as `squadrun sim --set
/// level=3 --script ... --dump ... --trace ...` runs it.
struct SquadTrack {
  apptest::HeadlessRun run;

  explicit SquadTrack(const char* script) : run({{"level", 3}}, (kScenarios / script).string()) {
    // The trace lies in the run's own data folder, so its path can be set only once run exists;
    // remake follows so that the game is built with it.
    run.options.tracePath = (run.data.path() / "trace.jsonl").string();
    run.remake();
  }
  /// The dump after `seconds`, and the events but the volleys and hits; ends the run.
  std::pair<nlohmann::ordered_json, std::vector<Json>> play(double seconds) {
    // The dump is taken first because the next step destroys the game it comes from.
    const auto dump = run.play(seconds);
    run.game = nullptr;  // closes the trace
    std::vector<Json> events;
    for (Json& event : apptest::traceEvents(run.options.tracePath)) {
      if (event["event"] != "volley" && event["event"] != "bulletHit") {
        events.push_back(std::move(event));
      }
    }
    return {dump, events};
  }
};

// Copies the matches in the order of the list, so index 0 is the first such event traced and
// back() the last; empty when none matches.
std::vector<Json> named(const std::vector<Json>& events, const char* name) {
  std::vector<Json> found;
  for (const Json& event : events) {
    if (event["event"] == name) {
      found.push_back(event);
    }
  }
  return found;
}

TEST(SquadTrack, TakingInTheMatchingShootersEndsWithAHigherLeadLetter) {
  SquadTrack track("level3-merge.txt");
  const auto [dump, events] = track.play(13.0);
  EXPECT_EQ(dump["template"], "Levels/Level3");
  ASSERT_EQ(dump["members"].size(), 1u) << "the first wall took one of the two";
  // A letter index i stands for the number 2 to the power i + 1: 0 is 2, 1 is 4, 2 is 8 and 3 is
  // 16.
  EXPECT_EQ(dump["members"][0]["letterIndex"], 3) << "2, 4 and 8 taken in: the lead is 16";
  EXPECT_FALSE(dump["panels"]["fail"]);

  const auto taken = named(events, "checkpointTaken");
  // The size checks are fatal because the lines after them index into the list.
  ASSERT_EQ(taken.size(), 1u);
  EXPECT_EQ(taken[0]["checkpoint"], "Check16");
  const auto knockOuts = named(events, "knockOut");
  ASSERT_EQ(knockOuts.size(), 1u);
  EXPECT_EQ(knockOuts[0]["by"], "Check16");
  EXPECT_EQ(knockOuts[0]["member"], "Member0") << "a wall takes the lead";
  const auto merges = named(events, "merge");
  ASSERT_EQ(merges.size(), 3u);
  // The remaining runner starts as a 2 and goes up one index with each merge: 1, 2, 3, which is 4,
  // 8, 16.
  for (std::size_t i = 0; i < merges.size(); ++i) {
    EXPECT_EQ(merges[i]["member"], "Member1");
    EXPECT_EQ(merges[i]["letterIndex"], static_cast<int>(i) + 1);
  }
  const auto passed = named(events, "checkpointPassed");
  ASSERT_EQ(passed.size(), 1u);
  EXPECT_EQ(passed[0]["checkpoint"], "Check8");
  EXPECT_EQ(passed[0]["biggestLetter"], 3);
  // The wall of 8 must come after the last merge, so that the runner meets it as a 16.
  EXPECT_GT(passed[0]["t"].get<double>(), merges.back()["t"].get<double>());
  EXPECT_TRUE(named(events, "levelFailed").empty());
}

TEST(SquadTrack, TheLastRunnerMeetsAnotherLetterAndThenAnObstacleAndFailsTheLevel) {
  SquadTrack track("level3-fail.txt");
  const auto [dump, events] = track.play(8.0);
  EXPECT_TRUE(dump["members"].empty());
  EXPECT_TRUE(dump["panels"]["fail"]);
  EXPECT_FALSE(dump["panels"]["win"]);
  // Position 1 is y, the height, and the floor is at 0.
  EXPECT_NEAR(dump["player"]["position"][1].get<float>(), 0.0f, 1e-3f)
      << "the stopped player stays on the track";
  const auto knockOuts = named(events, "knockOut");
  ASSERT_EQ(knockOuts.size(), 2u);
  EXPECT_EQ(knockOuts[0]["by"], "Check16");
  EXPECT_EQ(knockOuts[1]["by"], "ObstacleLeft");
  // The event counts the members still running after the knock-out; 0 agrees with the empty member
  // list above.
  EXPECT_EQ(knockOuts[1]["left"], 0);
  // On the way the runner meets the 8: punched away, it leaves a 4 that slides
  // ahead, is met again and leaves a 2, which matches and merges.
  const auto punched = named(events, "punchedAway");
  ASSERT_EQ(punched.size(), 2u);
  // Each copy is one index below the letter punched: the 8 (index 2) leaves a 4 (index 1), and
  // that leaves a 2 (index 0).
  EXPECT_EQ(punched[0]["copyLetterIndex"], 1);
  EXPECT_EQ(punched[1]["copyLetterIndex"], 0);
  EXPECT_GE(punched[1]["t"].get<double>() - punched[0]["t"].get<double>(), 0.3)
      << "a copy can be met only 0.3 s after it was left";
  const auto merges = named(events, "merge");
  ASSERT_EQ(merges.size(), 1u);
  // The runner's 2 and the last copy's 2 make a 4, index 1.
  EXPECT_EQ(merges[0]["letterIndex"], 1);
  EXPECT_LT(merges[0]["t"].get<double>(), knockOuts[1]["t"].get<double>());
  const auto failed = named(events, "levelFailed");
  ASSERT_EQ(failed.size(), 1u);
  // Compared without a tolerance: both events must carry the very same game time.
  EXPECT_EQ(failed[0]["t"], knockOuts[1]["t"]) << "the level fails with the last knock-out";
  EXPECT_EQ(failed[0]["level"], 3);
}

TEST(SquadTrack, CheckLevelsNamesTheFileObjectAndFieldOfABrokenSquadPiece) {
  // A whole Level3.json with one piece broken, and the pieces of text that the report on it must
  // contain, in any order; what only labels the case in a failure.
  struct Case {
    const char* what;
    const char* level;
    std::vector<const char*> said;
  };
  // Each level leaves out one thing. The second builds its wall by hand instead of from the
  // prefab, with a trigger collider and a label in place, so that the fracture is what it lacks.
  const Case cases[] = {
      {"a checkpoint without its label",
       R"({"objects": [{"name": "Level3", "children": [{"prefab": "Targets/CheckPoint",
           "name": "Wall", "overrides": [{"component": "CheckPoint", "fields": {"vText": null}}]}]}]})",
       {"FAULT Levels/Level3", "\"Level3/Wall\"", "CheckPoint.vText", "must be set"}},
      {"a checkpoint without its fracture",
       R"({"objects": [{"name": "Level3", "children": [{"name": "Wall", "components": [
           {"type": "BoxCollider", "fields": {"isTrigger": true}},
           {"type": "CheckPoint", "fields": {"vText": {"ref": "Level3/Wall/Value",
            "component": "TextLabel"}}}],
           "children": [{"name": "Value", "components": [{"type": "TextLabel"}]}]}]}]})",
       {"\"Level3/Wall\"", "CheckPoint.MeshFracture"}},
      {"a loose shooter without its DestroyAtCollision",
       R"({"objects": [{"name": "Level3", "children": [{"prefab": "Shooters/Shooter",
           "name": "Loose", "tag": "Shooter", "components": [{"type": "BlockSetup"}]}]}]})",
       {"\"Level3/Loose\"", "ShootManager.DestroyAtCollision"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh set of assets for each case keeps one broken level out of the next report.
    BrokenAssets assets;
    assets.write("resources/Levels/Level3.json", c.level);
    const std::string report = assets.check();
    for (const char* words : c.said) {
      EXPECT_NE(report.find(words), std::string::npos) << words << " in\n" << report;
    }
  }
}

TEST(SquadTrack, CheckLevelsRefusesAMemberWithoutAShooterOrWithItsColliderOnItself) {
  std::ifstream in(kAssets / "scenes/game.json");
  std::stringstream text;
  text << in.rdbuf();
  const std::string scene = text.str();
  // Both edits below search for this exact text, spaces and comma included. If the scene were
  // formatted otherwise, replace would get npos as its position and throw, so the assertion stops
  // the test first.
  const std::string member = R"("name": "Member1",)";
  ASSERT_NE(scene.find(member), std::string::npos);
  // Writes the changed scene into its own assets and expects the fault to name the file, the
  // object, the field and the given reason.
  const auto check = [](const std::string& broken, const char* said) {
    BrokenAssets assets;
    assets.write("scenes/game.json", broken);
    const std::string report = assets.check();
    EXPECT_NE(report.find("FAULT scenes/game.json"), std::string::npos) << report;
    EXPECT_NE(report.find("\"Player\""), std::string::npos) << report;
    EXPECT_NE(report.find("PlayerController.members"), std::string::npos) << report;
    EXPECT_NE(report.find(said), std::string::npos) << report;
  };
  std::string noShooter = scene;
  const std::string shooter = "Shooters/Shooter";
  // In the scene the prefab stands before the name, so searching backwards from Member1 finds the
  // nearest shooter path, its own, and leaves the other members' prefabs alone.
  noShooter.replace(noShooter.rfind(shooter, noShooter.find(member)), shooter.size(),
                    "Targets/Obstacle");
  check(noShooter, "\"Member1\" needs a ShootManager");
  std::string colliderOnItself = scene;
  // The components go in right after the name, and their trailing comma keeps the JSON valid. The
  // edit starts again from the unchanged scene, so the first fault is not in it.
  colliderOnItself.replace(colliderOnItself.find(member), member.size(),
                           member + R"( "components": [{"type": "BoxCollider"}],)");
  check(colliderOnItself, "carries its collider itself");
}

}  // namespace
