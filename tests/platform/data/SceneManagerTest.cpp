/*
 * Drives SceneManager through whole frames and checks when a scene is replaced and what survives.
 * A component asks for a reload from inside a frame; the manager finishes that frame, swaps the
 * scene and carries the clock over. A load that fails leaves the current scene running and reaches
 * the report callback. The fixture counts scene setups and collects reports, so the tests can tell
 * a scene that was made from one that was not.
 */
#include <gtest/gtest.h>

#include "platform/data/SceneManager.h"
#include "platform/data/support/DataFixture.h"

namespace data_test {
namespace {

/// Asks for scene 0 afresh in a given frame, as a button of the win panel does.
class Reloader : public Behaviour {
  SR_COMPONENT(Reloader, Behaviour)

 public:
  // Frames are counted from 1, so -1 never matches and the component then asks for nothing.
  std::int32_t reloadAtFrame = -1;
  int frames = 0;
  // Static, because the component that made the request is destroyed with its scene before the
  // test can look.
  static inline int lateCallsAfterRequest = 0;

  static void describe(TypeBuilder<Reloader>& type) {
    type.field("reloadAtFrame", &Reloader::reloadAtFrame);
  }

 protected:
  void onFrame() override {
    // The count goes up before the comparison: with 3, the request is made in the third frame.
    if (++frames == reloadAtFrame) {
      SceneManager::of(scene())->requestLoad(0);
      requested_ = true;
    }
  }
  void onLateFrame() override { lateCallsAfterRequest += requested_ ? 1 : 0; }

 private:
  bool requested_ = false;
};

class Scenes : public DataFixture {
 protected:
  Scenes() {
    // The scene files name this type, so it has to be registered before any of them is loaded.
    ComponentRegistry::global().add<Reloader>();
    manager.setScenePath(0, "scenes/Play.json");
    manager.setScenePath(1, "scenes/Broken.json");
    manager.setScenePath(2, fixtures() / "scenes" / "Game.json");
    // Both callbacks hold the fixture's address, which stays valid because the manager is a member
    // of the same fixture.
    manager.setSceneSetup([this](Scene&) { ++setups; });
    manager.setReport([this](const LoadReport& report) { reports.push_back(report); });
  }

  SceneManager manager{resources};
  int setups = 0;
  std::vector<LoadReport> reports;
};

TEST_F(Scenes, ReloadingSceneZeroDuringAFrameHappensAtItsEndAndContinuesTheClock) {
  ASSERT_TRUE(manager.load(0).ok());
  ASSERT_NE(manager.current(), nullptr);
  EXPECT_EQ(manager.currentNumber(), 0);
  EXPECT_EQ(SceneManager::of(*manager.current()), &manager);
  Ref<Object> game = manager.current()->find("Game");
  ASSERT_TRUE(game);
  EXPECT_EQ(manager.current()->find("Level1")->layer(), 10)
      << "the level template takes the scene's layer names";

  Reloader::lateCallsAfterRequest = 0;
  for (int frame = 0; frame < 2; ++frame) {
    manager.runFrame(0.5);
  }
  EXPECT_TRUE(game);
  EXPECT_EQ(manager.loads(), 1u);
  manager.runFrame(0.5);  // the reloader asks in this frame
  EXPECT_EQ(manager.loads(), 2u) << "the reload counts as a load of its own";
  // One late call after the request shows that the old scene finished its frame; more would mean
  // it ran on into another.
  EXPECT_EQ(Reloader::lateCallsAfterRequest, 1) << "the frame runs to its end first";
  EXPECT_FALSE(game) << "the old scene is gone";
  EXPECT_FALSE(manager.loadRequested());
  EXPECT_EQ(setups, 2);
  // Taken only after the swap, since a reference to the earlier scene would point to a destroyed
  // one.
  Scene& fresh = *manager.current();
  // Three frames of 0.5 give 1.5 seconds, all run by the old scene, while the components of the
  // new one start from 0.
  EXPECT_DOUBLE_EQ(fresh.clock().time(), 1.5) << "the game clock goes on";
  EXPECT_EQ(fresh.clock().frameCount(), 3u);
  ASSERT_NE(fresh.find("Game"), nullptr);
  EXPECT_EQ(fresh.find("Game")->getComponent<Reloader>()->frames, 0) << "everything starts anew";
  manager.runFrame(0.5);
  EXPECT_EQ(fresh.find("Game")->getComponent<Reloader>()->frames, 1);
  EXPECT_TRUE(reports.empty());
}

TEST_F(Scenes, ABrokenSceneNeverReplacesTheCurrentOne) {
  ASSERT_TRUE(manager.load(2).ok());
  Ref<Object> player = manager.current()->find("Player");
  const LoadReport report = manager.load(1);
  ASSERT_FALSE(report.ok());
  EXPECT_NE(report.text().find("scenes/Broken.json: object \"Game\", field \"components[0].type\""),
            std::string::npos)
      << report.text();
  EXPECT_TRUE(player);
  EXPECT_EQ(manager.currentNumber(), 2);
  EXPECT_EQ(setups, 1) << "no scene was even made for the broken file";
  EXPECT_EQ(manager.loads(), 1u) << "a failed load is no load";
  // A failed load both returns its report and passes it to the callback.
  ASSERT_EQ(reports.size(), 1u);

  // The request itself does not fail; the missing number shows when the frame ends, and the
  // callback carries the error.
  manager.requestLoad(7);
  manager.runFrame(0.1);
  EXPECT_TRUE(player);
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_NE(reports[1].text().find("no file is set for scene number 7"), std::string::npos);
}

#ifndef NDEBUG
/// Loads at once from inside a frame, which would pull the scene away under its own calls.
class HastyLoader : public Behaviour {
  SR_COMPONENT(HastyLoader, Behaviour)

 protected:
  void onFrame() override { static_cast<void>(SceneManager::of(scene())->load(0)); }
};

using ScenesDeathTest = Scenes;

TEST_F(ScenesDeathTest, LoadingAtOnceFromInsideAFrameStopsInDebugBuilds) {
  // This style starts the test program afresh for the child process, which runs the test from its
  // beginning, the load included.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  ASSERT_TRUE(manager.load(0).ok());
  manager.current()->createObject("hasty").addComponent<HastyLoader>();
  EXPECT_DEATH(manager.runFrame(0.1), "use requestLoad");
}
#endif

}  // namespace
}  // namespace data_test
