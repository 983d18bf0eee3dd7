/*
 * Follows a level from its load to its win or fail, with the stored progress as the thread between
 * levels. The game reads the level number when the world is built, loads the matching track in the
 * first frame, waits for StartGame, and ends in levelDone or in a failure reported by the squad.
 * The tests therefore prepare the store and the track library before they build. They look at the
 * store's current values and its durable ones separately, because a write is visible at once but
 * survives a crash only after a flush.
 */
#include <gtest/gtest.h>

#include <limits>
#include <span>
#include <string_view>

#include "game/support/GameWorld.h"
#include "platform/core/Trace.h"

using namespace platform;
using game::GameManager;
using gametest::GameWorld;

namespace {

TEST(GameManager, TemplateNumbersReplayTheTwentySevenTemplates) {
  struct Case {
    std::int32_t level;
    std::int32_t number;
  };
  // Levels up to 27 use their own number, and later ones the remainder after division by 27: 53
  // gives 26 and 54 gives 0. So only level 27 itself plays template 27, and its later turns go to
  // template 0.
  for (const Case c : {Case{1, 1}, Case{5, 5}, Case{27, 27}, Case{28, 1}, Case{53, 26}, Case{54, 0},
                       Case{55, 1}, Case{80, 26}, Case{81, 0}}) {
    EXPECT_EQ(GameManager::templateNumber(c.level), c.number) << c.level;
  }
  EXPECT_EQ(GameManager::templatePath(5), "Levels/Level5");
}

struct LevelFlow : testing::Test {
  GameWorld world;

  // The order matters: the level must be stored before build, where the game reads it, and the
  // template must be in the library before the first frame, which loads it.
  void startAt(std::int32_t level) {
    world.levels.add(GameManager::templateNumber(level));
    world.store.setInt("level", level);
    world.build();
    world.frame();
  }
};

TEST_F(LevelFlow, FirstLaunchWritesTheDefaultsAndFlushesTheUpgradeLevels) {
  world.build();
  EXPECT_EQ(world.game->level, 1);
  EXPECT_FALSE(world.shopGroup->activeSelf()) << "the shop is hidden on level 1";
  world.frames(4);  // the shop's initialisation takes three frames

  // The entries are compared in order of their keys. Capital letters sort before small ones, which
  // puts level last.
  const std::vector<std::pair<std::string, std::int32_t>> expected = {{"DamageUpgradeLevel", 1},
                                                                      {"FireRateUpgradeLevel", 1},
                                                                      {"Gem", 0},
                                                                      {"LevelIndex", 0},
                                                                      {"Money", 0},
                                                                      {"level", 1}};
  EXPECT_EQ(world.store.entries(), expected) << "no damageUpgradedInLevel";
  // at() throws for a missing key, so a value that was not flushed fails the test as well.
  EXPECT_EQ(world.store.durable().at("FireRateUpgradeLevel"), 1) << "flushed as written";
  EXPECT_EQ(world.store.durable().at("DamageUpgradeLevel"), 1);
  EXPECT_EQ(world.store.durable().at("level"), 1) << "written at creation, before that flush";
  EXPECT_EQ(world.game->loadedTemplate, "Levels/Level1");
  EXPECT_EQ(world.levelText->text, "1");
  EXPECT_EQ(world.nextLevelText->text, "2");
  EXPECT_EQ(world.moneyText->text, "0");
  EXPECT_EQ(world.gemText->text, "0");
}

TEST_F(LevelFlow, LevelsAbove27ShowTheirOwnNumberButReplayATemplate) {
  world.levels.add(26);
  struct Case {
    std::int32_t level;
    const char* track;
  };
  for (const Case c : {Case{28, "Track1"}, Case{53, "Track26"}, Case{54, "Track0"}}) {
    // Each case gets its own world, since the level is taken from the store while a world is
    // built.
    GameWorld other;
    other.levels.add(26);
    other.store.setInt("level", c.level);
    other.build();
    other.frame();
    ASSERT_NE(other.game->levelTemplate.get(), nullptr) << c.level;
    EXPECT_EQ(other.game->levelTemplate->name(), c.track) << c.level;
    EXPECT_EQ(other.game->levelTemplate->transform().position(), Vec3(0, 0, 1))
        << "copied at the placement the template stores";
    EXPECT_EQ(other.levelText->text, std::to_string(c.level));
    EXPECT_EQ(other.nextLevelText->text, std::to_string(c.level + 1));
  }
}

TEST_F(LevelFlow, AMissingTemplateIsNamedAndTheFirstOnePlaysInstead) {
  world.store.setInt("level", 5);
  world.build();
  // The template is loaded in the first frame and not in build, so capturing that one frame is
  // enough to catch the message.
  testing::internal::CaptureStderr();
  world.frame();
  const std::string message = testing::internal::GetCapturedStderr();
  EXPECT_NE(message.find("\"Levels/Level5\""), std::string::npos) << message;
  EXPECT_NE(message.find("\"Levels/Level1\" plays instead"), std::string::npos) << message;
  EXPECT_EQ(world.game->loadedTemplate, "Levels/Level1");
  ASSERT_NE(world.game->levelTemplate.get(), nullptr);
  EXPECT_EQ(world.game->levelTemplate->name(), "Track1");
  EXPECT_EQ(world.levelText->text, "5") << "the level keeps its number";
}

// Memory holds the track being played, not every track played since the start.
TEST_F(LevelFlow, OnlyTheLevelsOwnTemplateStaysLoaded) {
  world.levels.add(2);
  world.levels.add(3);
  Resources& library = world.levels.resources();
  // A Ref turns false once its object is destroyed, so these two show which tracks the level load
  // let go.
  const Ref<Object> earlier = library.load("Levels/Level2").object;
  const Ref<Object> own = library.load("Levels/Level3").object;
  ASSERT_TRUE(earlier);
  ASSERT_TRUE(own);
  startAt(3);
  EXPECT_FALSE(earlier) << "the track of another level is let go";
  EXPECT_TRUE(own) << "the level's own track stays for a retry";
  // Getting the very same object back shows that a retry does not read the track again.
  EXPECT_EQ(library.load("Levels/Level3").object, own.get());
  ASSERT_NE(world.game->levelTemplate.get(), nullptr);
  EXPECT_EQ(world.game->levelTemplate->name(), "Track3");
  EXPECT_TRUE(library.load("Levels/Level2")) << "and read again when its level comes";
}

TEST_F(LevelFlow, ALevelTheGameNeverWroteStillPlays) {
  // A negative level goes into the path unchanged. No template has that name, so the fallback to
  // the first one applies here too.
  world.store.setInt("level", -4);
  world.build();
  testing::internal::CaptureStderr();
  world.frame();
  const std::string message = testing::internal::GetCapturedStderr();
  EXPECT_NE(message.find("\"Levels/Level-4\""), std::string::npos) << message;
  EXPECT_EQ(world.game->loadedTemplate, "Levels/Level1");
  EXPECT_EQ(world.levelText->text, "-4");
}

TEST_F(LevelFlow, StartGameHidesTheButtonAndSetsTheSquadRunningAndShooting) {
  startAt(2);
  world.frames(3);
  EXPECT_FALSE(world.members[0]->canShoot) << "the squad waits for the start";
  world.game->StartGame();
  EXPECT_FALSE(world.startButton->activeSelf());
  EXPECT_TRUE(world.steering->enabled());
  EXPECT_TRUE(world.members[0]->canShoot);
  EXPECT_EQ(world.members[0]->animator->currentState(), "run");
  const float before = world.player->transform().position().z;
  world.run(0.5);
  // Half a second at 4 units a second is 2 units.
  EXPECT_NEAR(world.player->transform().position().z - before, 2.0f, 0.1f) << "4 units a second";
}

TEST_F(LevelFlow, LevelDoneStoresTheNextLevelWithoutAFlushAndShowsTheWinPanelLater) {
  startAt(5);
  world.frames(3);
  world.store.flush();  // whatever the load wrote is durable now
  world.player->transform().setPosition({0.0f, 0.0f, 40.0f});

  world.game->levelDone();
  // The next level is stored at once, while the game and its labels stay on the level just played
  // until the next load.
  EXPECT_EQ(world.store.getInt("level"), 6);
  EXPECT_EQ(world.store.durable().at("level"), 5) << "a crash now would replay level 5";
  EXPECT_EQ(world.game->level, 5);
  EXPECT_EQ(world.levelText->text, "5");
  EXPECT_EQ(world.nextLevelText->text, "6");
  Object* rain = nullptr;
  for (Object* root : world.scene.roots()) {
    if (root->name() == "Confetti") {
      rain = root;
    }
  }
  ASSERT_NE(rain, nullptr);
  // The rain starts 3 units up and 2.75 behind the player: 40 - 2.75 = 37.25.
  EXPECT_EQ(rain->transform().position(), Vec3(0.0f, 3.0f, 37.25f));

  // The win panel opens between 1.2 and 1.3 seconds after the level is done. The hud goes away by
  // then, and the panel has grown to full size 0.55 seconds later.
  world.run(1.2);
  EXPECT_FALSE(world.winPanel->activeSelf());
  world.run(0.1);
  EXPECT_TRUE(world.winPanel->activeSelf());
  EXPECT_FALSE(world.hud->activeSelf());
  world.run(0.55);
  EXPECT_EQ(world.winPanel->transform().localScale(), Vec3(1, 1, 1));
}

TEST_F(LevelFlow, AWipedOutSquadFailsBeforeTheFinishOnce) {
  startAt(3);
  world.game->StartGame();
  world.frame();
  // Counts the failures by their trace event, because a panel that is already open would look the
  // same after a second failure.
  struct Failures : platform::TraceSink {
    int count = 0;
    void event(std::string_view name, std::span<const platform::TraceField> /*fields*/) override {
      count += name == "levelFailed" ? 1 : 0;
    }
  } failures;
  platform::setTraceSink(&failures);
  // The last member touches two obstacles in the same step: the first knocks
  // it out, the second finds no member and still asks whether the game is over.
  Object& last = world.members[0]->object();
  world.squad->deleteShooter(last, "Obstacle");
  world.squad->deleteShooter(last, "Obstacle");
  // The sink is a local object, so it is taken out before the test ends and the global pointer
  // outlives it.
  platform::setTraceSink(nullptr);
  EXPECT_EQ(failures.count, 1) << "one fail: one panel scaling in, one fail sound";
  EXPECT_TRUE(world.failPanel->activeSelf());
  EXPECT_FALSE(world.hud->activeSelf());
  world.run(0.6);
  EXPECT_EQ(world.failPanel->transform().localScale(), Vec3(1, 1, 1));
  world.run(0.1);
  EXPECT_NEAR(world.player->getComponent<Rigidbody>()->velocity().z, 0.0f, 1e-6f)
      << "the player stopped";
  // A failed level leaves the stored number alone, so the next load plays level 3 again.
  EXPECT_EQ(world.store.getInt("level"), 3);

  // Done after the finish is FinishRun's; a failed level stays failed.
  world.squad->playFinishedLevel = true;
  world.squad->checkGameOver();
  EXPECT_EQ(world.store.getInt("level"), 3) << "a failed level is not done as well";
}

TEST_F(LevelFlow, TheSharedGeneratorRepeatsForTheSameLevel) {
  startAt(7);
  std::vector<float> first;
  for (int i = 0; i < 5; ++i) {
    // The range includes its lower end and excludes its upper one.
    const float value = world.game->GetRandomFloat(-2.0f, 3.0f);
    EXPECT_GE(value, -2.0f);
    EXPECT_LT(value, 3.0f);
    first.push_back(value);
  }
  GameWorld again;
  again.store.setInt("level", 7);
  again.build();
  // The first world has run a frame and this one has not, so equal numbers also require that the
  // first frame draws nothing from the shared generator.
  for (const float value : first) {
    EXPECT_EQ(again.game->GetRandomFloat(-2.0f, 3.0f), value);
  }
  GameWorld otherLevel;
  otherLevel.store.setInt("level", 8);
  otherLevel.build();
  EXPECT_NE(otherLevel.game->GetRandomFloat(-2.0f, 3.0f), first[0]);
}

TEST_F(LevelFlow, ReloadWithoutASceneManagerDoesNothing) {
  startAt(2);
  world.game->reload();
  // The extra frame gives a reload that was merely queued the chance to take effect.
  world.frame();
  EXPECT_NE(GameManager::instance.get(), nullptr);
}

TEST_F(LevelFlow, TheLastLevelThat32BitsHoldShowsTheSameNextLevelThatItStores) {
  constexpr std::int32_t top = std::numeric_limits<std::int32_t>::max();
  // 2147483647 leaves 10 when divided by 27, so startAt adds template 10 for this level.
  startAt(top);
  EXPECT_EQ(world.levelText->text, "2147483647");
  EXPECT_EQ(world.nextLevelText->text, "2147483647") << "no 2147483648 that nothing can store";
  // Adding 1 to the largest 32-bit number would overflow, which is undefined for signed integers,
  // so the next level is held at the top both on the label and in the store.
  world.game->levelDone();
  EXPECT_EQ(world.store.getInt("level"), top);
}

}  // namespace
