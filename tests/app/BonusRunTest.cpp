#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "app/support/BrokenAssets.h"
#include "app/support/HeadlessRun.h"
#include "game/flow/AlphaBarrier.h"
#include "game/flow/DataManager.h"
#include "game/targets/HexBlock.h"
#include "platform/core/Scene.h"
#include "platform/render/MeshRenderer.h"

namespace {

using apptest::kFrame;
using Json = nlohmann::json;

/// A 30-unit track whose bonus run holds two letter cards in the lane between
/// the bonus rows' middle and right columns (x = 1.3): one of letter 8
/// (index 2) and one of 16 (index 3).
constexpr const char* kCardTrack = R"({"objects": [{"name": "Level1", "children": [
  {"prefab": "Track/Track", "name": "Track",
   "overrides": [{"component": "Track", "fields": {"length": 30}}]},
  {"prefab": "Bonus/LetterCard", "name": "Card8", "transform": {"position": [1.3, 1, 34]},
   "overrides": [{"component": "AlphaBarrier", "fields": {"index": 2}}]},
  {"prefab": "Bonus/LetterCard", "name": "Card16", "transform": {"position": [1.3, 1, 38]},
   "overrides": [{"component": "AlphaBarrier", "fields": {"index": 3}}]}]}]})";

/// The start, then one drag that puts the right-hand runner (x = player + 0.5)
/// into that lane: the other runner meets the first row's middle block and the
/// one in the lane runs on to the platform end.
constexpr const char* kIntoTheLane =
    "0.5 press StartButton\n1.0 down 0.50 0.20\n1.05 move 0.772 0.20\n2.5 up\n";

/// A squad of letter 8 (the shop's starting letter index 2) plays the track.
struct BonusRun {
  apptest::BrokenAssets assets;
  apptest::HeadlessRun run{{{"level", 1}, {"LevelIndex", 2}}};
  std::unique_ptr<app::GameApp>& game = run.game;
  std::filesystem::path trace = run.data.path() / "trace.jsonl";

  BonusRun() {
    assets.write("resources/Levels/Level1.json", kCardTrack);
    std::ofstream(run.data.path() / "lane.txt") << kIntoTheLane;
    run.assets = assets.root.path();
    run.options.scriptPath = (run.data.path() / "lane.txt").string();
    run.options.tracePath = trace.string();
    run.remake();
  }
  void play(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5); ++i) {
      game->frame(kFrame);
    }
  }
  /// The traced events but volleys, bullet hits on blocks, money and saves; ends the run.
  std::vector<Json> events() {
    game = nullptr;  // closes the trace
    std::vector<Json> found = apptest::traceEvents(trace);
    std::erase_if(found, [](const Json& event) {
      const std::string name = event["event"];
      return name == "volley" || name == "moneyStep" || name == "saved" ||
             (name == "bulletHit" && event["tag"] == "Hexagon");
    });
    return found;
  }
};

const game::AlphaBarrier& card(platform::Scene& scene, const char* name) {
  const platform::Object* object = scene.find(name);
  EXPECT_NE(object, nullptr) << name;
  return *object->getComponent<game::AlphaBarrier>();
}

TEST(BonusRun, ARunnerInALaneBreaksOnlyTheCardsOfItsLetterAndFallsToItsRingPastTheFinishsCannons) {
  BonusRun run;
  ASSERT_TRUE(run.game->init());
  run.play(0.2);
  platform::Scene& scene = run.game->scene();
  const auto& colours = game::DataManager::instance->cubesMterials;
  for (const auto& [name, label, blocks, index] :
       {std::tuple{"Card8", "8", 600, 2}, {"Card16", "16", 800, 3}}) {
    const game::AlphaBarrier& barrier = card(scene, name);
    EXPECT_EQ(barrier.valueText->text, label) << name << " shows its letter from the start";
    ASSERT_EQ(barrier.hexs.size(), 1u) << name;
    EXPECT_EQ(barrier.hexs[0]->value, blocks) << name;
    EXPECT_EQ(barrier.meshRenderer->sharedMaterial(), colours[static_cast<std::size_t>(index)])
        << name << " wears the colour of its letter";
    EXPECT_FALSE(barrier.isUsed) << name;
  }
  const platform::Object* celebration = scene.find("Celebration");
  ASSERT_NE(celebration, nullptr);
  EXPECT_FALSE(celebration->activeInHierarchy()) << "the finish line's cannons wait for the squad";
  run.play(5.5);
  EXPECT_TRUE(celebration->activeInHierarchy()) << "crossed: the cannons and the sign pop up";
  const auto piece = [&](const char* name) {
    for (const platform::Object* child : celebration->children()) {
      if (child->name() == name) {
        return child;
      }
    }
    ADD_FAILURE() << "no " << name;
    return celebration;
  };
  EXPECT_TRUE(piece("Banner")->activeSelf());
  run.play(6.5);
  ASSERT_EQ(run.game->failure(), "");
  EXPECT_TRUE(piece("CannonLeft")->activeSelf());
  EXPECT_FALSE(piece("Banner")->activeSelf())
      << "the sign has shrunk away before the squad reaches it";
  EXPECT_EQ(scene.find("Card8"), nullptr) << "broken and gone";
  EXPECT_NE(scene.find("Card16"), nullptr) << "a letter 8 squad cannot break a 16";

  double finishedAt = -1.0;
  std::vector<std::string> cardHits;
  std::vector<std::string> ending;
  for (const Json& event : run.events()) {
    const std::string name = event["event"];
    const double t = event["t"];
    if (name == "finishLineCrossed") {
      finishedAt = t;
    } else if (name == "bulletHit" && event["tag"] == "AlphaBarrier") {
      cardHits.push_back(event["target"]);
    } else if (name == "letterCardBroken") {
      EXPECT_EQ(event["card"], "Card8");
      EXPECT_EQ(event["index"], 2);
      EXPECT_EQ(event["biggestLetter"], 2);
      EXPECT_GE(t, finishedAt + 0.25) << "only once the squad counts as finished";
    }
    if (name == "ringsBuilt" || name == "letterCardBroken" || name == "finalJump" ||
        name == "ringCracked" || name == "ringConfetti" || name == "landed" ||
        name == "levelDone" || name == "ringFallDone" || name == "winPanelShown") {
      ending.push_back(name == "ringCracked" || name == "ringConfetti"
                           ? name + " " + std::to_string(event["ring"].get<int>())
                           : name);
    }
    if (name == "landed") {
      EXPECT_NEAR(event["height"].get<double>(), -8.3 + 0.3, 0.3) << "on the ring of letter 8";
    }
  }
  EXPECT_GE(std::count(cardHits.begin(), cardHits.end(), "Card16"), 1)
      << "bullets reach the card of 16 and splash on it";
  EXPECT_EQ(ending,
            (std::vector<std::string>{"ringsBuilt", "letterCardBroken", "finalJump",
                                      "ringCracked 0", "ringCracked 1", "ringConfetti 2", "landed",
                                      "levelDone", "ringFallDone", "winPanelShown"}))
      << "the runner in the lane reaches the platform end and falls to the ring of its letter";
}

}  // namespace
