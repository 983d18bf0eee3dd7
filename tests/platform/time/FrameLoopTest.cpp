/*
 * Checks how the frame loop turns frame times into fixed physics steps, in which order it runs the
 * phases of a frame, and what the clock shows. Each test passes its own frame lengths to runFrame,
 * so no real time is involved, and compares the returned step counts or what the behaviours
 * recorded.
 */
#include <gtest/gtest.h>

#include "platform/core/Core.h"
#include "platform/time/FrameLoop.h"
#include "support/CallLog.h"

using namespace platform;
using testing_support::CallLog;
using testing_support::Logger;

namespace {

struct Probe : Behaviour {
  SR_COMPONENT(Probe, Behaviour)
  float frameDelta = -1;
  // Starts at -1, which no delta in this test equals, so a callback that never ran cannot pass.
  float stepDelta = -1;
  void onFrame() override { frameDelta = deltaTime(); }
  void onPhysicsStep() override { stepDelta = deltaTime(); }
};

TEST(FrameLoop, PhysicsStepsFollowTheAccumulator) {
  struct Case {
    double frame;
    int frames;
    std::vector<int> steps;
  };
  // Steps are 0.02 s long. Two frames of 0.05 s show the carrying: the first gives 2 steps and
  // leaves 0.01, which makes 0.06 and so 3 steps in the second.
  const Case cases[] = {
      {1.0 / 60.0, 7, {0, 1, 1, 1, 1, 1, 0}},  // five steps in each 0.1 s
      {0.02, 3, {1, 1, 1}},                    // exactly one step per frame, despite rounding
      {0.05, 2, {2, 3}},                       // several per frame, the remainder carried
      {0.0, 2, {0, 0}},
      {5.0, 1, {Clock::kMaxStepsPerFrame}},  // a long hitch is capped
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "frame " << c.frame);
    Scene scene;
    FrameLoop loop;
    std::vector<int> steps;
    for (int i = 0; i < c.frames; ++i) {
      steps.push_back(loop.runFrame(scene, c.frame));
    }
    EXPECT_EQ(steps, c.steps);
  }
}

TEST(FrameLoop, RunsThePhasesInOrder) {
  CallLog log;
  Scene scene;
  FrameLoop loop;
  int polls = 0;
  loop.setInputPoll([&] {
    ++polls;
    log.add("input", "poll");
  });
  Object& object = scene.createObject("b");
  object.addComponent<Logger>().log = &log;
  // Drops whatever was logged while the scene was built, so that the comparison covers one frame
  // only.
  log.calls.clear();

  loop.runFrame(scene, 0.02);
  EXPECT_EQ(log.calls, (std::vector<std::string>{"input:poll", "b:firstRun", "b:frame", "b:late"}))
      << "no per-step call before the first run";
  log.calls.clear();
  // Two steps fit in 0.04 s. A third would mean that the first frame's time had been carried over.
  loop.runFrame(scene, 0.04);
  EXPECT_EQ(log.calls,
            (std::vector<std::string>{"input:poll", "b:step", "b:step", "b:frame", "b:late"}));
  EXPECT_EQ(polls, 2);
}

TEST(FrameLoop, ClockTracksFrameAndGameTimeAndPauses) {
  Scene scene;
  FrameLoop loop;
  Probe& probe = scene.createObject("probe").addComponent<Probe>();
  loop.runFrame(scene, 0.1);
  // The second frame is needed for stepDelta, since a behaviour gets no step before its first run.
  loop.runFrame(scene, 0.1);
  EXPECT_FLOAT_EQ(probe.frameDelta, 0.1f);
  EXPECT_FLOAT_EQ(probe.stepDelta, 0.02f);
  EXPECT_NEAR(scene.clock().time(), 0.2, 1e-9);
  EXPECT_EQ(scene.clock().frameCount(), 2u);

  scene.clock().setPaused(true);
  EXPECT_EQ(loop.runFrame(scene, 0.1), 0);
  EXPECT_NEAR(scene.clock().time(), 0.2, 1e-9) << "a paused clock stands still";
  // The value changed from 0.1 to 0, so onFrame still runs during a pause, only with no time
  // passing.
  EXPECT_FLOAT_EQ(probe.frameDelta, 0.0f);
}

}  // namespace
