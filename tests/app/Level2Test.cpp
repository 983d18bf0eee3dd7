/*
 * Plays level 2 with a bot that does not steer and checks hits, payouts and stored money against
 * the trace, then checks that the level loader refuses badly set-up targets. Level2Run builds the
 * game with a trace; a test steps it, takes any dump it needs, and calls finish(), which destroys
 * the game and returns the events. The money tests compare two records of one run, the traced
 * payouts and the dumped totals. The loader test plays nothing: it adds broken levels to a copy of
 * the assets and reads each one's part of the report.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/CheckLevels.h"
#include "app/support/HeadlessRun.h"
#include "platform/store/support/TempFolder.h"

namespace level2_test {

using apptest::HeadlessRun;
using apptest::kAssets;
using apptest::kFrame;
using Json = nlohmann::ordered_json;

/// Level 2 played by the bot that never steers: the squad runs straight down the middle,
/// shooting, past blocks, stacks, bats and loose shooters.
struct Level2Run {
  HeadlessRun run{{{"level", 2}}};
  // Built from run.data, so it must stay declared after `run`: members are initialised in the
  // order of their declaration.
  std::filesystem::path tracePath = run.data.path() / "trace.jsonl";

  Level2Run() {
    run.options.autoplay = true;
    run.options.autoplaySteers = false;  // straight through everything in its way
    run.options.tracePath = tracePath.string();
    run.remake();
    EXPECT_TRUE(run.game->init());
  }
  void frames(double seconds) {
    // The 0.5 rounds to the nearest whole frame, as the division may land just under it.
    for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5); ++i) {
      run.game->frame(kFrame);
    }
  }
  /// Closes the game, and with it the trace, and reads the trace back.
  std::vector<nlohmann::json> finish() {
    // Any dump must be taken before this, since the runtime goes with the game.
    run.game = nullptr;
    return apptest::traceEvents(tracePath);
  }
};

TEST(Level2, ShootingBreaksEveryTargetAfterTheHitsItsValueAsksForAndEachBulletHitsOneThing) {
  Level2Run level;
  level.frames(20.0);
  const Json dump = level.run.game->runtime().dump(false);
  const std::vector<nlohmann::json> events = level.finish();

  // Pairs of bullet and shot number already seen. The shot is part of the key so that one bullet
  // id may hit again under a new shot number.
  std::set<std::pair<std::int64_t, std::int64_t>> shots;
  int hits = 0;
  int broken = 0;
  int bats = 0;
  std::int64_t paid = 0;
  for (const nlohmann::json& event : events) {
    const std::string name = event["event"];
    if (name == "bulletHit") {
      ++hits;
      EXPECT_EQ(event["damage"], 4) << "letter 2 without upgrades";
      const bool first =
          shots.emplace(event["bullet"].get<std::int64_t>(), event["shot"].get<std::int64_t>())
              .second;
      EXPECT_TRUE(first) << "a shot hit a second thing: " << event.dump();
    } else if (name == "blockBroken" || name == "enemyDied") {
      ++broken;
      const int value = event["value"];
      // Division rounded up: a value of 10 takes (10 + 3) / 4 = 3 hits of 4, the last one wearing
      // down the remaining 2, while a value of 8 takes exactly 2.
      EXPECT_EQ(event["hits"], (value + 3) / 4) << "4 a hit wears down " << event.dump();
      if (name == "enemyDied") {
        // The integer division comes first, so the payout rises per full hundred: a value of 50
        // pays 0 * 2 + 2 = 2 and a value of 250 pays 2 * 2 + 2 = 6.
        EXPECT_EQ(event["payout"], value / 100 * 2 + 2) << event.dump();
        paid += event["payout"].get<std::int64_t>();
        bats += event["kind"] == "bat" ? 1 : 0;
      }
    } else if (name == "finishLineCrossed") {
      paid += event["reward"].get<std::int64_t>();
    } else if (name == "pickup" && event["kind"] == "money") {
      paid += event["amount"].get<std::int64_t>();
    }
  }
  EXPECT_GE(broken, 5)
      << "the block and the stack's block in the way, both bats and the block enemy";
  EXPECT_EQ(bats, 2);
  EXPECT_GT(hits, broken);
  // This holds if money starts at zero and the last count-up is over when the 20 seconds end; a
  // payout still counting would leave the total short.
  EXPECT_EQ(dump["moneyValue"], paid) << "every payout, pickup and the finish reward arrived";
  EXPECT_EQ(dump["store"]["Money"], paid) << "and was stored";
}

TEST(Level2, MoneyCountsUpInThreeStepsAndIsStoredOnceAtTheEndOfEachPayout) {
  Level2Run level;
  std::int32_t shown = 0;
  std::int32_t stored = 0;
  int steps = 0;
  int stores = 0;
  // Steps and stores are seen as differences between one frame's dump and the next, so the state
  // is read after every frame. The sums below count enemy payouts alone: a pickup or the finish
  // reward within these 12 seconds would upset them.
  for (int i = 0; i < static_cast<int>(12.0 / kFrame); ++i) {
    level.run.game->frame(kFrame);
    const Json dump = level.run.game->runtime().dump(false);
    const std::int32_t money = dump["moneyValue"];
    const std::int32_t kept = dump["store"]["Money"];
    if (money != shown) {
      ++steps;
      shown = money;
    }
    if (kept != stored) {
      ++stores;
      EXPECT_EQ(kept, money) << "stored when the count-up has shown it all";
      stored = kept;
    }
  }
  const std::vector<nlohmann::json> events = level.finish();
  int payouts = 0;
  for (const nlohmann::json& event : events) {
    payouts += event["event"] == "enemyDied" ? 1 : 0;
  }
  // With no payouts the equations below would hold as 0 = 0, so a minimum is asked for first.
  ASSERT_GE(payouts, 4);
  // A payout of 2 coins counts up as 1, 1, 0: two visible steps.
  EXPECT_EQ(steps, 2 * payouts);
  // Four payouts, for example, give eight visible steps but four writes to the store.
  EXPECT_EQ(stores, payouts);
}

TEST(Level2, TheSameSeedGivesTheSameTrace) {
  // Each call builds a new game with the same options and joins its events into one text, so a
  // difference in content or in order shows up.
  const auto once = [] {
    Level2Run level;
    level.frames(10.0);
    std::string text;
    for (const nlohmann::json& event : level.finish()) {
      text += event.dump() + "\n";
    }
    return text;
  };
  const std::string first = once();
  EXPECT_EQ(first, once());
  // Makes sure the equal traces hold real play, since two empty ones would match too.
  EXPECT_NE(first.find("\"kind\":\"bat\""), std::string::npos) << first;
}

/// The part of a check-levels report about one level.
std::string sectionOf(const std::string& report, const std::string& level) {
  // The line break after the name keeps "Levels/Level1" from matching "Levels/Level10".
  const std::size_t start = report.find("FAULT " + level + "\n");
  if (start == std::string::npos) {
    return {};
  }
  // The section runs to the next line that starts with either verdict, whichever is nearer. npos
  // is the largest value, so the minimum passes over a verdict that does not occur, and if neither
  // does the section runs to the end of the report.
  std::size_t end = report.find("\nok    ", start);
  end = std::min(end, report.find("\nFAULT ", start + 1));
  return report.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

TEST(Level2, TheLoaderRefusesTargetsThatWouldBreakTheGame) {
  struct Case {
    const char* what;
    const char* level;
    const char* objectPath;
    const char* field;
  };
  // The faults differ in kind: a required reference set to null, a reference to an object that
  // exists but does not hold the bat, and a component or child that was not put there.
  const std::vector<Case> cases = {
      Case{"a block without its label",
           R"({"objects": [{"name": "L", "children": [{"prefab": "Targets/HexBlock",
                   "name": "Hex", "overrides": [{"component": "HexBlock",
                   "fields": {"vText": null}}]}]}]})",
           "\"L/Hex\"", "HexBlock.vText"},
      Case{"a bat without its carrier",
           R"({"objects": [{"name": "L", "children": [{"prefab": "Targets/Bat",
                   "name": "Bat", "overrides": [{"object": "Carrier/Body", "component": "Enemy",
                   "fields": {"movingTransform": null}}]}]}]})",
           "\"L/Bat/Carrier/Body\"", "Enemy.movingTransform"},
      Case{"a bat whose carrier does not hold it",
           R"({"objects": [{"name": "L", "children": [{"name": "Elsewhere"},
                   {"prefab": "Targets/Bat", "name": "Bat", "overrides": [{"object":
                   "Carrier/Body", "component": "Enemy", "fields": {"movingTransform":
                   {"ref": "L/Elsewhere"}}}]}]}]})",
           "\"L/Bat/Carrier/Body\"", "Enemy.movingTransform"},
      Case{"a stack block without an enemy",
           R"({"objects": [{"name": "L", "children": [{"name": "Stack",
                   "components": [{"type": "BlockStack", "fields": {"blockNumber": 1}}],
                   "children": [{"name": "Plain"}]}]}]})",
           "\"L/Stack\"", "BlockStack.blockNumber"},
      Case{"a loose shooter without its set-up",
           R"({"objects": [{"name": "L", "children": [{"prefab": "Shooters/Shooter",
                   "name": "Loose", "tag": "Shooter"}]}]})",
           "\"L/Loose\"", "ShootManager.BlockSetup"},
      Case{"a loose shooter whose contact has no collider",
           R"({"objects": [{"name": "L", "children": [{"prefab": "Targets/LooseShooter",
                   "name": "Loose", "overrides": [{"component": "DestroyAtCollision",
                   "fields": {"myCollider": null}}]}]}]})",
           "\"L/Loose\"", "DestroyAtCollision.myCollider"},
  };
  // The broken levels go into a full copy of the assets, so the real folder stays as it is and the
  // prefabs they name can still be found.
  store_test::TempFolder assets;
  std::filesystem::copy(kAssets, assets.path(), std::filesystem::copy_options::recursive);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    // Case i becomes Level(10 + i), so the six cases fill Level10 to Level15; the loop that reads
    // the report uses the same sum. The unnamed stream closes at the end of the statement, so each
    // file is complete before the check.
    std::ofstream(assets.path() / ("resources/Levels/Level" + std::to_string(10 + i) + ".json"))
        << cases[i].level;
  }
  std::ostringstream checked;
  // The result is 1 although six levels are refused: it tells that something failed, not how many.
  EXPECT_EQ(app::checkLevels(assets.path(), checked), 1);
  const std::string report = checked.str();
  EXPECT_NE(report.find("ok    Levels/Level2"), std::string::npos) << report;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    const std::string number = std::to_string(10 + i);
    // Searching one level's section keeps a case from passing on another's words: both bat cases
    // expect the same object path and the same field.
    const std::string section = sectionOf(report, "Levels/Level" + number);
    EXPECT_NE(section.find("resources/Levels/Level" + number + ".json"), std::string::npos)
        << c.what << "\n"
        << report;
    EXPECT_NE(section.find(c.objectPath), std::string::npos) << c.what << "\n" << section;
    EXPECT_NE(section.find(c.field), std::string::npos) << c.what << "\n" << section;
  }
}

}  // namespace level2_test
