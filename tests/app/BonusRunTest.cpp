#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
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
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Text.h"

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

/// Whether the segment from `from` to `to` passes through a block's box (its
/// mesh's, the unit box in the block's own space; `toBlock` takes the world
/// there) before it ends.
bool crossesBlock(const platform::Mat4& toBlock, const platform::Vec3& from,
                  const platform::Vec3& to) {
  const platform::Vec3 a(toBlock * platform::Vec4(from, 1.0f));
  const platform::Vec3 b(toBlock * platform::Vec4(to, 1.0f));
  float enter = 0.0f;
  float leave = 1.0f;
  for (int axis = 0; axis < 3; ++axis) {
    const float d = b[axis] - a[axis];
    if (std::abs(d) < 1e-6f) {
      if (std::abs(a[axis]) > 0.5f) {
        return false;
      }
      continue;
    }
    float t0 = (-0.5f - a[axis]) / d;
    float t1 = (0.5f - a[axis]) / d;
    if (t0 > t1) {
      std::swap(t0, t1);
    }
    enter = std::max(enter, t0);
    leave = std::min(leave, t1);
  }
  return enter < leave;
}

/// The bonus rows stand two units apart, so that a row's blocks stand in
/// front of the next row's as the camera sees them. Every number of every row
/// is in full sight as the squad runs in, from the start of the run until its
/// first runner meets the first row, at the game's frame time: no block,
/// swelling under the bullets or at rest, covers any part of any of them.
TEST(BonusRun, EveryRowsNumbersStayInSightOverTheBlocksInFrontAsTheSquadRunsIn) {
  apptest::BrokenAssets assets;
  assets.write("resources/Levels/Level1.json", R"({"objects": [{"name": "Level1", "children": [
    {"prefab": "Track/Track", "name": "Track",
     "overrides": [{"component": "Track", "fields": {"length": 30}}]}]}]})");
  apptest::HeadlessRun run{{{"level", 1}}};
  std::ofstream(run.data.path() / "start.txt") << "0.5 press StartButton\n";
  run.assets = assets.root.path();
  run.options.scriptPath = (run.data.path() / "start.txt").string();
  run.remake();
  ASSERT_TRUE(run.game->init());
  for (int i = 0; i < 36; ++i) {
    run.game->frame(apptest::kFrame);  // the start pressed at 0.5 s
  }
  platform::Scene& scene = run.game->scene();
  // The rows' blocks and their numbers, found again each frame: a block the
  // bullets break is gone.
  std::vector<const platform::Object*> blocks;
  std::vector<const platform::Text*> labels;
  float firstRow = std::numeric_limits<float>::infinity();
  const auto findRows = [&] {
    blocks.clear();
    labels.clear();
    for (const platform::Object* root : scene.roots()) {
      if (root->name() != "BonusRow") {
        continue;
      }
      firstRow = std::min(firstRow, root->transform().position().z);
      std::vector<game::HexBlock*> found;
      root->getComponentsInChildren(found);
      for (const game::HexBlock* block : found) {
        blocks.push_back(&block->object());
        labels.push_back(block->vText.get());
      }
    }
  };
  findRows();
  ASSERT_EQ(blocks.size(), 15u) << "five rows of three on level 1";
  const platform::Object* squad = scene.find("Player");
  ASSERT_NE(squad, nullptr);
  int moments = 0;
  // The lead runner's front stands about half a unit ahead of the squad.
  while (squad->transform().position().z < firstRow - 0.9f - 0.5f) {
    run.game->frame(apptest::kFrame);
    ASSERT_EQ(run.game->failure(), "");
    ++moments;
    findRows();
    const platform::Camera* camera = platform::Camera::main(scene);
    ASSERT_NE(camera, nullptr);
    const platform::Vec3 eye = camera->transform().position();
    std::vector<platform::Mat4> toBlocks;
    for (const platform::Object* block : blocks) {
      toBlocks.push_back(glm::inverse(block->transform().worldMatrix()));
    }
    for (const platform::Text* label : labels) {
      ASSERT_NE(label, nullptr);
      ASSERT_FALSE(label->text.empty());
      // The text's box: a line high, about 0.7 of a line a digit wide.
      const float halfWidth = 0.35f * static_cast<float>(label->text.size()) * label->fontSize;
      const float halfHeight = 0.5f * label->fontSize;
      for (const float u : {-1.0f, 0.0f, 1.0f}) {
        for (const float v : {-1.0f, 0.0f, 1.0f}) {
          const platform::Vec3 point =
              label->transform().transformPoint({u * halfWidth, v * halfHeight, 0.0f});
          for (std::size_t b = 0; b < blocks.size(); ++b) {
            const platform::Object* block = blocks[b];
            if (crossesBlock(toBlocks[b], eye, point)) {
              FAIL() << block->parent()->parent()->transform().position().z << "'s "
                     << block->parent()->name() << " covers the " << label->text << " of "
                     << label->object().parent()->parent()->parent()->transform().position().z
                     << "'s " << label->object().parent()->parent()->name() << " at (" << u << ", "
                     << v << ") with the squad at " << squad->transform().position().z;
            }
          }
        }
      }
    }
  }
  EXPECT_GT(moments, 200) << "the squad runs the track to the rows";
}

}  // namespace
