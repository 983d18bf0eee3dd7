/*
 * Plays level 4 headless, with a touch script or with no input, and checks what its gates do to
 * the squad; then it feeds broken gates and a broken registry to check-levels and looks for the
 * complaint. GateTrack sets the trace path and seed, remakes the game and steps it with play().
 * State is read through dump() and scene() while the game lives, and events() comes last because
 * it destroys the game to get at the finished trace. The check-levels tests step no game: they
 * write bad JSON into a BrokenAssets tree and search the report text.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/CheckLevels.h"
#include "app/support/BrokenAssets.h"
#include "app/support/HeadlessRun.h"
#include "game/gates/GateMessage.h"
#include "game/gates/GateParent.h"
#include "platform/core/Scene.h"
#include "platform/store/support/TempFolder.h"

namespace {

using apptest::BrokenAssets;
using apptest::kAssets;
using apptest::kScenarios;

/// Level 4, the gate track, run headless as `squadrun sim --set level=4` runs it.
struct GateTrack {
  apptest::HeadlessRun run;

  // A null script becomes an empty path, so the run gets no touches; otherwise the name is taken
  // relative to kScenarios. The trace path and seed are set after `run` is built, so remake() has
  // to follow them and come before init().
  explicit GateTrack(const char* script = nullptr, std::uint64_t seed = 7)
      : run({{"level", 4}}, script != nullptr ? (kScenarios / script).string() : std::string()) {
    run.options.tracePath = (run.data.path() / "trace.jsonl").string();
    run.options.seed = seed;
    run.remake();
    EXPECT_TRUE(run.game->init());
  }

  void play(double seconds) {
    // Adding 0.5 rounds to the nearest frame, so a quotient a hair under a whole number loses
    // none: play(0.1) at 1/60 s gives 6.5, cut to 6 frames, and play(kFrame) gives exactly one.
    for (int i = 0; i < static_cast<int>(seconds / apptest::kFrame + 0.5); ++i) {
      run.game->frame(apptest::kFrame);
    }
    EXPECT_EQ(run.game->failure(), "");
  }
  platform::Scene& scene() { return run.game->scene(); }
  nlohmann::ordered_json dump() { return run.game->runtime().dump(false); }

  /// The events traced so far but the volleys, in order; ends the run.
  std::vector<nlohmann::json> events() {
    // From here on play(), scene() and dump() have no game to work on, so a test takes what it
    // needs from them first.
    run.game = nullptr;  // closes the trace
    std::vector<nlohmann::json> lines;
    for (nlohmann::json& event : apptest::traceEvents(run.options.tracePath)) {
      if (event["event"] != "volley") {
        lines.push_back(std::move(event));
      }
    }
    return lines;
  }
};

// Counts direct children of the canvas that carry a GateMessage and are active; a hidden message
// does not count. The scene must have a Canvas.
int messagesOnCanvas(platform::Scene& scene) {
  int count = 0;
  for (const platform::Object* child : scene.find("Canvas")->children()) {
    count += child->getComponent<game::GateMessage>() != nullptr && child->activeSelf() ? 1 : 0;
  }
  return count;
}

TEST(GateTrack, TheLeftRoadAndTheRightRoadEndWithDifferentStats) {
  GateTrack left("level4-left.txt");
  left.play(17.0);
  const auto good = left.dump();
  GateTrack right("level4-right.txt");
  right.play(17.0);
  const auto bad = right.dump();
  EXPECT_EQ(good["template"], "Levels/Level4");
  // Damage +10, fire rate +20, range +15, triple shot, x4, the sliding pair
  // (its fire rate -10 gate slides into the left road), dual shot.
  EXPECT_EQ(good["damageBonus"], 10);
  EXPECT_NEAR(good["fireRate"].get<float>(), 0.45f, 1e-6f);
  EXPECT_NEAR(good["distance"].get<float>(), 0.5f, 1e-6f);
  EXPECT_EQ(good["fireType"], 2);
  // Letters are counted from 0: x4 is two doublings, which takes the squad from letter 0 to letter
  // 2.
  EXPECT_EQ(good["members"][0]["letterIndex"], 2);
  // Damage -10, fire rate -20, range 0, single shot, /2 (at letter 0 it stays
  // 0), the sliding pair's damage +5, range -10.
  EXPECT_EQ(bad["damageBonus"], -5);
  // Gate changes add up and may go below zero: on this road the damage bonus went -10 + 5 = -5.
  EXPECT_NEAR(bad["fireRate"].get<float>(), 0.5f, 1e-6f);
  EXPECT_NEAR(bad["distance"].get<float>(), 0.35f, 1e-6f);
  EXPECT_EQ(bad["fireType"], 1);
  EXPECT_EQ(bad["members"][0]["letterIndex"], 0);

  const auto events = left.events();
  int taken = 0;
  int messages = 0;
  for (const auto& event : events) {
    // Upgrade gates and value gates trace under different names, so both are counted here: six
    // upgrade gates and one value gate make the seven.
    taken += event["event"] == "gateTaken" || event["event"] == "valueGateTaken" ? 1 : 0;
    messages += event["event"] == "gateMessageShown" ? 1 : 0;
  }
  EXPECT_EQ(taken, 7) << "one gate of every pair";
  EXPECT_EQ(messages, 6) << "every upgrade gate shows its message; the value gate none";
  const auto first = std::find_if(events.begin(), events.end(),
                                  [](const auto& e) { return e["event"] == "gateTaken"; });
  // Stops the test before the iterator is read, since the end iterator must not be dereferenced.
  ASSERT_NE(first, events.end());
  EXPECT_EQ((*first)["pair"], "DamagePair");
  EXPECT_EQ((*first)["gate"], "Left");
  EXPECT_EQ((*first)["damageBonus"], 10);
}

TEST(GateTrack, TwoMembersRunningIntoOneGateTakeItOnce) {
  GateTrack track("level4-left.txt");
  track.play(3.2);  // the squad's two runners through the damage pair at about 3 s
  const auto dump = track.dump();
  // With a single runner the checks below would pass without proving anything, so the test stops
  // unless there are two.
  ASSERT_EQ(dump["members"].size(), 2u);
  EXPECT_EQ(dump["damageBonus"], 10) << "one change of +10, not two";
  // A second message would mean the second runner took the gate too. The count relies on the first
  // message still being active at 3.2 s.
  EXPECT_EQ(messagesOnCanvas(track.scene()), 1);
  // The used mark sits on the pair's parent, not on the gate that was touched.
  EXPECT_TRUE(track.scene().find("DamagePair")->getComponent<game::GateParent>()->isUsed);
}

TEST(GateTrack, TheSlidingPairSlidesTheSameWayForTheSameLevelWhateverTheSeed) {
  const auto slides = [](std::uint64_t seed) {
    GateTrack track(nullptr, seed);
    std::vector<float> xs;
    track.play(apptest::kFrame);  // the level's template is copied in at the first frame
    platform::Object* pair = track.scene().find("MovingPair");
    EXPECT_NE(pair, nullptr);
    // Sixty steps of six frames cover 6 s. Each step adds child 0 and then child 1, so even places
    // hold the left gate and odd places the right one, 120 values in all.
    for (int i = 0; i < 60; ++i) {
      track.play(0.1);
      xs.push_back(pair->child(0)->transform().localPosition().x);
      xs.push_back(pair->child(1)->transform().localPosition().x);
    }
    return xs;
  };
  const std::vector<float> first = slides(1);
  // The floats are compared exactly, without a tolerance: both runs must make the same moves in
  // the same frames.
  EXPECT_EQ(first, slides(99)) << "the shared generator follows the level, not the seed";
  EXPECT_NEAR(*std::max_element(first.begin(), first.end()), 2.0f, 1e-3f);
  EXPECT_NEAR(*std::min_element(first.begin(), first.end()), -2.0f, 1e-3f);
  // With 120 values, size - 2 is place 118, the left gate's last sample.
  EXPECT_NE(first[0], first[first.size() - 2]) << "the left gate slid away from its place";
}

TEST(GateTrack, CheckLevelsNamesTheFileObjectAndFieldOfABrokenGate) {
  struct Case {
    const char* what;
    const char* level;
    // Pieces of text that must each turn up somewhere in the report; their order is not checked.
    std::vector<const char*> said;
  };
  // A null in an override clears a reference the gate needs. The last case clears nothing: it puts
  // a gate straight under the level root, which carries no GateParent.
  const Case cases[] = {
      {"a gate without its value label",
       R"({"objects": [{"name": "Level2", "children": [{"prefab": "Gates/UpgradeGatePair",
           "name": "Pair", "overrides": [{"object": "Left", "component": "Gate",
           "fields": {"vText": null}}]}]}]})",
       {"FAULT Levels/Level2", "\"Level2/Pair/Left\"", "Gate.vText", "must be set"}},
      {"a value gate without its pane",
       R"({"objects": [{"name": "Level2", "children": [{"prefab": "Gates/ValueGatePair",
           "name": "Pair", "overrides": [{"object": "Right", "component": "ValueGate",
           "fields": {"transparentMesh": null}}]}]}]})",
       {"\"Level2/Pair/Right\"", "ValueGate.transparentMesh"}},
      {"a gate without its pair",
       R"({"objects": [{"name": "Level2", "children": [
           {"prefab": "Gates/UpgradeGate", "name": "Lonely"}]}]})",
       {"\"Level2/Lonely\"", "Gate.gateDady", "expects the parent object to carry a GateParent"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BrokenAssets assets;
    assets.write("resources/Levels/Level2.json", c.level);
    const std::string report = assets.check(1);
    for (const char* words : c.said) {
      EXPECT_NE(report.find(words), std::string::npos) << words << " in\n" << report;
    }
    // "ok" is padded with four spaces to the width of "FAULT ", and the search needs that exact
    // spacing.
    EXPECT_NE(report.find("ok    Levels/Level4"), std::string::npos) << "the others still load";
  }
}

TEST(GateTrack, CheckLevelsNamesARegistryWithoutTheMessageTemplate) {
  BrokenAssets assets;
  std::ifstream in(kAssets / "scenes/game.json");
  std::stringstream text;
  text << in.rdbuf();
  std::string scene = text.str();
  const std::string entry = R"("prefab": "UI/GateMessage")";
  const std::size_t at = scene.find(entry);
  // Replacing at npos would throw, so a scene without this exact text ends the test here.
  ASSERT_NE(at, std::string::npos);
  scene.replace(at, entry.size(), R"("prefab": "UI/NoSuchMessage")");
  assets.write("scenes/game.json", scene);
  std::string report = assets.check(1);
  EXPECT_NE(report.find("FAULT scenes/game.json"), std::string::npos) << report;
  EXPECT_NE(report.find("DataManager.gateMessage"), std::string::npos) << report;

  // Now the other way round: the registry names the right template again, but the template's file
  // is gone. The same field must be reported.
  std::filesystem::remove(assets.root.path() / "resources/UI/GateMessage.json");
  // `at` still points to the entry, because the first replacement began there and left the text
  // before it alone.
  scene.replace(at, std::string(R"("prefab": "UI/NoSuchMessage")").size(), entry);
  assets.write("scenes/game.json", scene);
  report = assets.check(1);
  EXPECT_NE(report.find("DataManager.gateMessage"), std::string::npos) << report;
}

}  // namespace
