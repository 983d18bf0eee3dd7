/*
 * Checks what waits behind the finish line: rows of value blocks, a column of falling rings, the
 * ending and the letter cards. The pure bonus rules are pinned first by tables, and the scene
 * tests then use those rules to predict what gets built. A scene test builds the finish, runs a
 * frame so that the objects set themselves up, calls the game and often runs another frame before
 * it looks. Rings and confetti are made at load and reused, and ring colours come from a counter
 * shared by all scenes of the process.
 */
#include <gtest/gtest.h>

#include <limits>
#include <tuple>

#include "game/flow/AlphaBarrier.h"
#include "game/flow/BonusRules.h"
#include "game/support/FinishWorld.h"

using namespace gametest;

namespace {

constexpr float kFinishZ = 81.0f;  // the test track starts at 1 with its finish line 80 ahead

// Levels below 10 give 5 rows and every ten levels add two, up to 20: level 29 gives 5 + 2 * 2 =
// 9, while level 80 would give 21 and is held at 20.
TEST(BonusRules, RowCountsRowValuesAndCardValues) {
  struct Rows {
    std::int32_t level, rows;
  };
  for (const Rows& c : {Rows{1, 5},
                        {9, 5},
                        {10, 7},
                        {29, 9},
                        {79, 19},
                        {80, 20},
                        {200, 20},
                        {0, 5},
                        {-40, 5},
                        {std::numeric_limits<std::int32_t>::max(), 20}}) {
    EXPECT_EQ(game::bonus::rowCount(c.level), c.rows) << "level " << c.level;
  }
  // A row is worth its number times 50, 100, 150, 200 or 250, and the factor rises at rows 2, 5,
  // 10 and 17. Row 4 gives 4 * 100 = 400, row 5 gives 5 * 150 = 750.
  const std::int32_t rowValues[] = {50,   200,  300,  400,  750,  900,  1050, 1200, 1350, 2000,
                                    2200, 2400, 2600, 2800, 3000, 3200, 4250, 4500, 4750, 5000};
  for (std::int32_t k = 1; k <= 20; ++k) {
    EXPECT_EQ(game::bonus::rowValue(k), rowValues[k - 1]) << "row " << k;
  }
  // A card is worth twice the row numbered index + 1: index 4 goes with row 5, so 2 * 750 = 1500.
  const std::int32_t cardValues[] = {100, 400, 600, 800, 1500, 1800, 2100, 2400, 2700, 4000, 4400};
  for (std::int32_t index = 0; index <= 10; ++index) {
    EXPECT_EQ(game::bonus::cardValue(index), cardValues[index]) << "card " << index;
  }
  EXPECT_EQ(game::bonus::cardValue(-3), 100) << "a negative index counts as 0";
  EXPECT_EQ(game::bonus::cardValue(std::numeric_limits<std::int32_t>::max()),
            std::numeric_limits<std::int32_t>::max())
      << "held at the top";
}

TEST(FinishBonus, LaysTheRowsOfTheLevelBehindTheFinishAndMovesThePlatformEndBehindThem) {
  for (const std::int32_t level : {1, 10, 80, 200}) {
    FinishWorld world;
    world.buildFinish();
    world.frame();
    // The level is changed after the first frame, so the rows must be counted from the level at
    // the time of the call.
    world.game->level = level;
    world.game->generateAlphabetCardBonusPlatform();
    const std::int32_t n = game::bonus::rowCount(level);
    const std::vector<Object*> rows = world.copiesOf("BonusRow");
    // A wrong count has to end the test here, because the loop below indexes the list up to n. For
    // level 1 the five rows lie at z 84 to 92 and the platform end moves to 94.
    ASSERT_EQ(static_cast<std::int32_t>(rows.size()), n) << "level " << level;
    for (std::int32_t k = 1; k <= n; ++k) {
      const Object& row = *rows[static_cast<std::size_t>(k - 1)];
      EXPECT_FLOAT_EQ(row.transform().position().z,
                      kFinishZ + 3.0f + 2.0f * static_cast<float>(k - 1))
          << "level " << level << " row " << k;
      // All three slots of a row carry the same value, so it does not matter for the value which
      // one is hit.
      for (std::size_t slot = 0; slot < 3; ++slot) {
        const auto* block = row.child(slot)->child(0)->getComponent<game::HexBlock>();
        EXPECT_EQ(block->value, game::bonus::rowValue(k)) << "level " << level << " row " << k;
      }
    }
    EXPECT_FLOAT_EQ(world.platformEnd->transform().position().z,
                    kFinishZ + 3.0f + 2.0f * static_cast<float>(n))
        << "2 units behind the last row, level " << level;
    EXPECT_FLOAT_EQ(world.ground->transform().position().z,
                    world.platformEnd->transform().position().z - 20.0f)
        << "the floor carries the platform end";
  }
}

// A lead of n gives n + 1 rings, each 4.15 below the one before, and the squad lands on the
// lowest. Lead 3 gives 4 rings and a landing height of 3 * -4.15 = -12.45.
TEST(FinishBonus, BuildsOneRingPerLetterStepDownToTheLandingRing) {
  struct Column {
    std::int32_t lead;
    std::size_t rings;
    float landingY;
    const char* lowestLabel;
    std::int32_t top = 0;  // the letter index of the top ring
  };
  constexpr std::int32_t kTop = std::numeric_limits<std::int32_t>::max();
  for (const Column& c : {Column{0, 1, 0.0f, "2"},
                          {3, 4, -12.45f, "16"},
                          {10, 11, -41.5f, "2K"},
                          {-1, 0, 0.0f, ""},
                          {31, 32, -128.65f, "2B"},
                          // Beyond 32 letters the column keeps its last 32: a
                          // fall of 31 rings that still lands on the lead's own.
                          {32, 32, -128.65f, "2B", 1},
                          {kTop, 32, -128.65f, nullptr, kTop - 31}}) {
    FinishWorld world;
    world.buildFinish();
    world.frame();
    const float endZ = world.platformEnd->transform().position().z;
    const Vec3 landing = world.game->buildFinalRings(c.lead);
    world.frame();
    const std::vector<Object*> rings = world.copiesOf("Ring");
    ASSERT_EQ(rings.size(), c.rings) << "lead " << c.lead;
    // A negative lead leaves the list empty, and calling back() on an empty vector further down
    // would be undefined.
    if (c.lead < 0) {
      EXPECT_EQ(landing, Vec3(0.0f)) << "no ring: the origin";
      continue;
    }
    EXPECT_FLOAT_EQ(landing.y, c.landingY) << "lead " << c.lead;
    EXPECT_FLOAT_EQ(landing.z, endZ + 5.5f);
    for (std::size_t i = 0; i < rings.size(); ++i) {
      // The top ring has the smallest letter index and each ring below it adds one, so the last
      // ring carries the lead's own index even when the column was cut to 32.
      EXPECT_EQ(rings[i]->getComponent<game::Ring>()->level, c.top + static_cast<std::int32_t>(i));
      EXPECT_NEAR(rings[i]->transform().position().y, -4.15f * static_cast<float>(i), 1e-4f);
    }
    // A null entry means that the case does not check the label.
    if (c.lowestLabel != nullptr) {
      EXPECT_EQ(rings.back()->getComponent<game::Ring>()->vText->text, c.lowestLabel);
    }
    EXPECT_EQ(rings.back()->transform().position(), landing);
  }
}

TEST(FinishBonus, TheColumnIsMadeAtLoadSoThatTheFinishMakesNoSceneObject) {
  FinishWorld world;
  world.buildFinish();
  world.frame();
  // Rings that wait for use are inactive roots of the scene, which is how they are told apart from
  // the rings of a standing column.
  std::size_t waiting = 0;
  for (const Object* root : world.scene.roots()) {
    waiting += root->name() == "Ring" && !root->activeSelf() ? 1u : 0u;
  }
  EXPECT_EQ(waiting, static_cast<std::size_t>(game::bonus::kMaxRings))
      << "every ring a column holds";
  // The counter is compared across idle frames because a waiting ring that drew a number would
  // shift the colours of the next column.
  const std::int32_t counter = game::Ring::index;
  world.frames(3);
  EXPECT_EQ(game::Ring::index, counter) << "a waiting ring takes no colour";
  const std::size_t objects = world.scene.objectCount();
  // The second column is asked for while the first still stands. Afterwards there are 32 rings and
  // not 4 + 32, so the rings in use must be taken again.
  for (const std::int32_t lead : {3, 31}) {
    world.game->buildFinalRings(lead);
    world.frame();
    EXPECT_EQ(world.scene.objectCount(), objects) << "lead " << lead;
    EXPECT_EQ(world.copiesOf("Ring").size(), static_cast<std::size_t>(lead + 1));
  }
  world.game->levelDone();
  EXPECT_EQ(world.scene.objectCount(), objects) << "the confetti rain was made at load too";
}

TEST(FinishBonus, RingColoursContinueFromOneSceneLoadToTheNext) {
  // The counter is static and other tests in the same process may have moved it, so its start is
  // read and not assumed to be 0.
  const std::int32_t first = game::Ring::index;
  for (const std::int32_t load : {0, 1}) {
    FinishWorld world;
    world.buildFinish();
    world.frame();
    world.game->buildFinalRings(3);
    world.frame();
    const std::vector<Object*> rings = world.copiesOf("Ring");
    for (std::size_t i = 0; i < rings.size(); ++i) {
      // Lead 3 builds four rings, so each load uses four numbers. If the first number is 0, the
      // second load has 4 to 7 and takes the materials 4, 5, 0 and 1.
      const std::int32_t n = first + 4 * load + static_cast<std::int32_t>(i);
      EXPECT_EQ(rings[i]->getComponent<game::Ring>()->colourNumber(), n);
      EXPECT_EQ(rings[i]->getComponent<MeshRenderer>()->sharedMaterial(),
                world.registry->ringMaterials[static_cast<std::size_t>(n % 6)])
          << "load " << load << " ring " << i;
    }
  }
}

TEST(FinishBonus, ACrackedRingTakesItsCrackedColourHidesItsLabelAndWidensTo115) {
  FinishWorld world;
  world.buildFinish();
  world.frame();
  world.game->buildFinalRings(1);
  world.frame();
  Object& top = *world.copiesOf("Ring").front();
  auto& ring = *top.getComponent<game::Ring>();
  ring.crack();
  // The widening is still under way after 0.25 seconds and complete by 0.55. Only x and z grow;
  // the height stays 1.
  world.run(0.25);
  EXPECT_GT(top.transform().localScale().x, 1.0f);
  EXPECT_LT(top.transform().localScale().x, 1.15f) << "on its way";
  world.run(0.3);
  EXPECT_FLOAT_EQ(top.transform().localScale().x, 1.15f);
  EXPECT_FLOAT_EQ(top.transform().localScale().y, 1.0f);
  EXPECT_FLOAT_EQ(top.transform().localScale().z, 1.15f);
  EXPECT_FALSE(ring.vText->object().activeSelf());
  // The colour number picks from both lists, so a ring that cracks keeps its place in the colour
  // order.
  EXPECT_EQ(
      top.getComponent<MeshRenderer>()->sharedMaterial(),
      world.registry->crackedRingMaterials[static_cast<std::size_t>(ring.colourNumber() % 6)]);
  ring.activateConfetti();
  EXPECT_TRUE(ring.confetis.front()->activeSelf());
}

TEST(FinishBonus, TheRingFallEndingShowsTheSquadsBiggestLetter) {
  FinishWorld world;
  world.memberCount = 2;
  world.buildFinish();
  world.frame();
  // The letters change after the first frame, so the ending has to compare them when the fall is
  // done and not at load.
  world.members[0]->letterIndex = 2;
  world.members[1]->letterIndex = 5;
  world.game->ringFallDone();
  EXPECT_TRUE(world.ending->activeSelf());
  EXPECT_EQ(world.champion->letterIndex, 5);
}

TEST(FinishBonus, AnEmptyRingColourListLeavesTheRingAsItIs) {
  FinishWorld world;
  world.buildFinish();
  // The lists are emptied before the first frame, ahead of any ring's set-up. A colour number
  // cannot be wrapped by a size of 0, so the ring must keep the material it has, here none.
  world.registry->ringMaterials.clear();
  world.registry->crackedRingMaterials.clear();
  world.frame();
  world.game->buildFinalRings(0);
  world.frame();
  Object& ring = *world.copiesOf("Ring").front();
  ring.getComponent<game::Ring>()->crack();
  EXPECT_EQ(ring.getComponent<MeshRenderer>()->sharedMaterial(), nullptr);
}

TEST(FinishBonus, ALetterCardTakesTheLabelBlockValuesAndColourOfItsLetter) {
  FinishWorld world;
  world.buildFinish();
  Object& card = world.scene.createObject("Card");
  auto& barrier = card.addComponent<game::AlphaBarrier>();
  barrier.valueText = &world.label("CardValue", &card);
  barrier.meshRenderer = &card.addComponent<MeshRenderer>();
  for (int i = 0; i < 2; ++i) {
    barrier.hexs.emplace_back(
        world.scene.createObject("Hex", &card).addComponent<game::HexBlock>());
  }
  world.frame();
  // Naming the tuple type in the first entry is enough; the other braces convert to it.
  for (const auto& [index, label, value] :
       {std::tuple{0, "2", 100}, {4, "32", 1500}, {10, "2048", 4400}}) {
    // The same card is set up three times, so init must replace everything that the letter before
    // it left behind.
    barrier.init(index);
    EXPECT_EQ(barrier.index, index);
    EXPECT_EQ(barrier.valueText->text, label) << "plain digits, index " << index;
    for (const auto& hex : barrier.hexs) {
      EXPECT_EQ(hex->value, value) << "index " << index;
    }
    // Four colours repeat over the letters: indexes 0 and 4 share the first, and index 10 takes 10
    // % 4 = 2.
    EXPECT_EQ(barrier.meshRenderer->sharedMaterial(),
              world.registry->cubesMterials[static_cast<std::size_t>(index % 4)]);
  }
  EXPECT_FALSE(barrier.isUsed);
}

}  // namespace
