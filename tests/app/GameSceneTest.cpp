/*
 * Plays the game scene headless and checks its state dump: the starting values, which template a
 * level number gets, and how a run moves, shoots and repeats itself. HeadlessRun carries the data
 * folder, the options and the game; play() runs the game for some seconds and hands back the dump,
 * and options changed after construction are followed by remake(). The drag test steps the frames
 * itself, to watch values between them. The CheckLevels tests run the level checker over the
 * shipped assets, then over copies with one fault put in, and look for that fault in the report.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/CheckLevels.h"
#include "app/GameApp.h"
#include "app/support/HeadlessRun.h"
#include "platform/store/support/TempFolder.h"

namespace game_scene_test {

using apptest::HeadlessRun;
using apptest::kAssets;
using apptest::kFrame;
using apptest::kScenarios;

TEST(GameScene, AFirstLaunchStartsLevelOneWithAnEmptyWallet) {
  HeadlessRun run;
  const auto dump = run.play(1.0);
  EXPECT_EQ(dump["level"], 1);
  EXPECT_EQ(dump["template"], "Levels/Level1");
  EXPECT_EQ(dump["moneyValue"], 0);
  EXPECT_EQ(dump["gemValue"], 0);
  EXPECT_EQ(dump["letterIndex"], 0);
  // The whole store is compared, so an extra key fails the test just as a wrong value does. The
  // keys stand in byte order, capitals before small letters, and ordered_json keeps them as
  // written.
  const nlohmann::ordered_json store = {{"DamageUpgradeLevel", 1},
                                        {"FireRateUpgradeLevel", 1},
                                        {"Gem", 0},
                                        {"LevelIndex", 0},
                                        {"Money", 0},
                                        {"level", 1}};
  EXPECT_EQ(dump["store"], store) << "and no damageUpgradedInLevel";
  EXPECT_FALSE(dump["panels"]["upgrades"]) << "no shop on level 1";
  EXPECT_TRUE(dump["panels"]["start"]);
  ASSERT_EQ(dump["members"].size(), 2u) << "two runners side by side";
  for (const auto& member : dump["members"]) {
    EXPECT_EQ(member["letterIndex"], 0);
    EXPECT_EQ(member["canShoot"], false) << "the squad waits for the start";
  }
}

TEST(GameScene, LevelsPastTheTemplatesReplayThemUnderTheirOwnNumbers) {
  struct Case {
    std::int32_t level;
    const char* templateName;
    const char* label;
    const char* next;
  };
  // Both cases agree with the remainder of the level divided by 27: 28 leaves 1 and plays Level1,
  // 54 leaves 0 and plays Level0. The labels keep counting with the real number.
  for (const Case& c :
       {Case{28, "Levels/Level1", "28", "29"}, Case{54, "Levels/Level0", "54", "55"}}) {
    HeadlessRun run({{"level", c.level}});
    const auto dump = run.play(0.5);
    EXPECT_EQ(dump["template"], c.templateName) << c.level;
    EXPECT_EQ(dump["labels"]["level"], c.label);
    EXPECT_EQ(dump["labels"]["nextLevel"], c.next);
    EXPECT_EQ(dump["letterIndex"], 1) << "from level 28 a first letter comes free";
  }
}

TEST(GameScene, AMissingTemplateFallsBackToTheFirst) {
  // Level 5 has no template of its own yet: it must still play.
  HeadlessRun run({{"level", 5}});
  // The capture starts before play() and ends right after it, so the text searched below was
  // written while the game was loading or running, not by an earlier test.
  testing::internal::CaptureStderr();
  const auto dump = run.play(0.2);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("Levels/Level5"), std::string::npos) << said;
  EXPECT_EQ(dump["template"], "Levels/Level1");
  EXPECT_EQ(dump["level"], 5);
}

TEST(GameScene, StartAndDragRunsForwardShootsAndSteersRight) {
  HeadlessRun run({}, (kScenarios / "start-and-steer.txt").string());
  ASSERT_TRUE(run.game->init());
  float xBeforeDrag = 0.0f;
  int mostInFlight = 0;
  bool allBackAfterFlying = false;
  for (int frame = 1; frame <= 240; ++frame) {
    run.game->frame(kFrame);
    const auto dump = run.game->runtime().dump(false);
    const int inFlight = dump["activeBullets"].get<int>();
    // The maximum is updated before the next line reads it. Frames before the first shot also have
    // no bullets in flight, so an empty count matters only once the maximum is above zero; from
    // then on the flag stays set.
    mostInFlight = std::max(mostInFlight, inFlight);
    allBackAfterFlying = allBackAfterFlying || (mostInFlight > 0 && inFlight == 0);
    if (frame == 61) {  // just after 1.0 s: the finger has gone down, not moved yet
      xBeforeDrag = dump["player"]["position"][0].get<float>();
      EXPECT_NEAR(xBeforeDrag, 0.0f, 1e-3f) << "no sideways motion before the drag";
      EXPECT_FALSE(dump["panels"]["start"]);
    }
  }
  // Each of the two members fires one bullet every 0.5 s, each flying 0.35 s
  // before it goes back.
  EXPECT_EQ(mostInFlight, 2);
  EXPECT_TRUE(allBackAfterFlying) << "bullets return to the pool after their range";
  const auto dump = run.game->runtime().dump();
  const float x = dump["player"]["position"][0].get<float>();
  // The 240 frames last 4.0 s. With the start at 0.5 s that gives 6 * 3.5 = 21 units, and the
  // tolerance of 0.3 is 0.05 s of running, or three frames.
  const float z = dump["player"]["position"][2].get<float>();
  EXPECT_GT(x, xBeforeDrag + 0.3f) << "the drag to the right moved the squad right";
  // Forward at 6 units a second from the start at 0.5 s: 3.5 s of running.
  EXPECT_NEAR(z, 6.0f * 3.5f, 0.3f);
  EXPECT_TRUE(dump["members"][0]["canShoot"]);
}

TEST(GameScene, TheSameSeedRunsTheSameWay) {
  auto once = [] {
    HeadlessRun run({}, (kScenarios / "start-and-steer.txt").string());
    const std::filesystem::path trace = run.data.path() / "trace.jsonl";
    run.options.tracePath = trace.string();
    // The trace path was set after the constructor had run, so the game is made again to take it
    // up.
    run.remake();
    const std::string dump = run.play(2.0).dump();
    run.game = nullptr;  // closes the trace
    std::ifstream in(trace);
    std::stringstream lines;
    lines << in.rdbuf();
    return std::make_pair(dump, lines.str());
  };
  const auto first = once();
  const auto second = once();
  EXPECT_EQ(first.first, second.first) << "the dumps differ";
  EXPECT_EQ(first.second, second.second);
  // Two empty traces would be equal too; finding the start of the run shows that there was
  // something to compare.
  EXPECT_NE(first.second.find("\"event\":\"runStarted\""), std::string::npos) << first.second;
}

TEST(GameScene, TheBotStartsTheRun) {
  HeadlessRun run;
  run.options.autoplay = true;
  run.remake();
  const auto dump = run.play(2.0);
  EXPECT_FALSE(dump["panels"]["start"]);
  EXPECT_NEAR(dump["player"]["position"][2].get<float>(), 6.0f * 1.5f, 0.3f)
      << "pressed start half a second in, then ran";
}

TEST(CheckLevels, EveryShippedLevelAndTheGameSceneLoad) {
  std::ostringstream report;
  EXPECT_EQ(app::checkLevels(kAssets, report), 0) << report.str();
  EXPECT_NE(report.str().find("ok    Levels/Level1"), std::string::npos);
}

TEST(CheckLevels, AFaultyLevelIsReportedWithItsFileAndObject) {
  store_test::TempFolder assets;
  // The fault goes into a copy, so the shipped assets stay as they are for the other tests.
  std::filesystem::copy(kAssets, assets.path(), std::filesystem::copy_options::recursive);
  // Opening the stream empties the copied level, and the temporary closes at the end of the
  // statement, so the checker reads the complete new text.
  std::ofstream(assets.path() / "resources/Levels/Level2.json")
      << R"({"objects": [{"name": "Level2", "children": [
           {"name": "Gate", "components": [{"type": "NoSuchThing"}]}]}]})";
  std::ostringstream report;
  EXPECT_EQ(app::checkLevels(assets.path(), report), 1);
  EXPECT_NE(report.str().find("FAULT Levels/Level2"), std::string::npos) << report.str();
  EXPECT_NE(report.str().find("\"Level2/Gate\""), std::string::npos) << report.str();
  EXPECT_NE(report.str().find("NoSuchThing"), std::string::npos) << report.str();
}

TEST(CheckLevels, ARingWithoutItsLabelOrAnEmptyRingColourListIsNamed) {
  using Json = nlohmann::json;
  struct Fault {
    const char* file;
    // A plain function pointer is enough because the lambdas below capture nothing; each changes
    // the parsed file in place.
    void (*bend)(Json& data);
    const char* says;
  };
  const Fault faults[] = {{"resources/Bonus/Ring.json",
                           [](Json& data) {
                             for (Json& component : data["objects"][0]["components"]) {
                               if (component["type"] == "Ring") {
                                 component["fields"].erase("vText");
                               }
                             }
                           },
                           "vText"},
                          {"scenes/game.json",
                           [](Json& data) {
                             for (Json& object : data["objects"]) {
                               if (object["name"] == "DataManager") {
                                 // The object is found by name but its component by position. If
                                 // the list moved to another component, this would only add an
                                 // unused field there and the expected fault would not appear.
                                 object["components"][0]["fields"]["ringMaterials"] = Json::array();
                               }
                             }
                           },
                           "ringMaterials"}};
  for (const Fault& c : faults) {
    store_test::TempFolder assets;
    std::filesystem::copy(kAssets, assets.path(), std::filesystem::copy_options::recursive);
    const std::filesystem::path path = assets.path() / c.file;
    // The temporary input stream is closed when this statement ends, before the same path is
    // opened for writing and emptied below.
    Json data = Json::parse(std::ifstream(path));
    c.bend(data);
    std::ofstream(path) << data.dump(2);
    std::ostringstream report;
    EXPECT_EQ(app::checkLevels(assets.path(), report), 1) << c.file;
    EXPECT_NE(report.str().find(c.says), std::string::npos) << report.str();
  }
}

}  // namespace game_scene_test
