/*
 * Checks calls that are made now and run in a later frame. Tests build a small scene, register
 * calls with invoke, advance the clock with run, and compare which calls ran, in which frame and
 * in which order. A call belongs to the behaviour it was invoked on and can end early by
 * cancelling or when its owner is destroyed.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "TimedHost.h"
#include "platform/time/DelayedCalls.h"

using namespace platform;
using timed_test::Host;
using timed_test::TimedScene;

namespace {

/// A behaviour with a method to be called late, as the game's are.
struct Panel : Behaviour {
  SR_COMPONENT(Panel, Behaviour)

 public:
  // Must be set before a call comes due, because activateWinPanel uses it without a check.
  std::vector<std::uint64_t>* shownInFrames = nullptr;
  void activateWinPanel() { shownInFrames->push_back(scene().clock().frameCount()); }
};

struct PanelScene : TimedScene {
  Panel* panel = nullptr;
  std::vector<std::uint64_t> shown;
  PanelScene() {
    panel = &object->addComponent<Panel>();
    // The panel keeps the address of this member, so a PanelScene has to stay where it was built.
    panel->shownInFrames = &shown;
  }
};

TEST(DelayedCall, RunsInTheFirstFrameThatReachesItsDelay) {
  struct Case {
    double frame;
    double delay;
    std::uint64_t framesLater;
  };
  // The expected count is the delay divided by the frame, rounded up and at least 1: 1.25 s at 60
  // frames a second is 75, and 0.3 / 0.02 is 15. A sum that rounding leaves just short must not
  // cost an extra frame.
  const Case cases[] = {
      {1.0 / 60.0, 1.25, 75}, {0.02, 0.3, 15},      {1.0 / 60.0, 0.2, 12},
      {0.25, 0.2, 1},         {1.0 / 60.0, 0.0, 1},  // never in the frame it was made in
      {1.0 / 60.0, -1.0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "frame " << c.frame << " delay " << c.delay);
    PanelScene t;
    // Two frames first, so the frame number at the call is 2, not 0, and the delay is seen to
    // count from the call. The first case must run in frame 77. The five spare frames below would
    // expose a second run.
    t.run(2, c.frame);
    invoke(*t.panel, "activateWinPanel", c.delay, &Panel::activateWinPanel);
    t.run(static_cast<int>(c.framesLater) + 5, c.frame);
    EXPECT_EQ(t.shown, (std::vector<std::uint64_t>{2 + c.framesLater}));
  }
}

TEST(DelayedCall, DroppedWithItsObjectOrBehaviour) {
  PanelScene t;
  Object& other = t.scene.createObject("other");
  Panel& lonePanel = other.addComponent<Panel>();
  lonePanel.shownInFrames = &t.shown;
  invoke(*t.panel, "activateWinPanel", 0.5, &Panel::activateWinPanel);
  invoke(lonePanel, "activateWinPanel", 0.5, &Panel::activateWinPanel);
  DelayedCallSystem& calls = DelayedCallSystem::of(t.scene);
  EXPECT_EQ(calls.count(), 2u);
  t.run(2);
  t.object->destroy();
  // Destroys only the behaviour while its object stays, unlike the line before, which removes the
  // whole object.
  lonePanel.destroy();
  t.run(1);
  // After one frame the lone panel's call is still counted. It is gone after the later frames,
  // without having run.
  EXPECT_EQ(calls.count(), 1u) << "the object's call is dropped when the object goes";
  t.run(60);
  EXPECT_TRUE(t.shown.empty());
  EXPECT_EQ(calls.count(), 0u);
  EXPECT_NE(t.scene.find("other"), nullptr);
}

TEST(DelayedCall, CancelledCallsDoNotRun) {
  PanelScene t;
  const DelayedCallId first = invoke(*t.panel, "first", 0.1, &Panel::activateWinPanel);
  invoke(*t.panel, "second", 0.1, &Panel::activateWinPanel);
  DelayedCallSystem& calls = DelayedCallSystem::of(t.scene);
  EXPECT_EQ(calls.label(first), "first");
  // Cancels by id, so the second call, on the same behaviour and method, still runs and gives the
  // single entry.
  cancelInvoke(*t.panel, first);
  EXPECT_FALSE(calls.isPending(first));
  t.run(10);
  EXPECT_EQ(t.shown.size(), 1u);

  invoke(*t.panel, "a", 0.1, &Panel::activateWinPanel);
  invoke(*t.panel, "b", 0.2, &Panel::activateWinPanel);
  cancelInvokes(*t.panel);
  t.run(30);
  EXPECT_EQ(t.shown.size(), 1u);
}

TEST(DelayedCall, CallsDueTogetherRunInTheOrderTheyCameDue) {
  TimedScene t;
  Host& host = *t.host;
  invoke(host, "late", 0.3, [](Host& h) { h.note("late"); });
  invoke(host, "early", 0.1, [](Host& h) { h.note("early"); });
  invoke(host, "early too", 0.1, [](Host& h) { h.note("early too"); });
  // One frame of 0.5 s passes all three delays at once. They run by due time, not in the order
  // made, and the two at 0.1 keep their order between themselves.
  t.run(1, 0.5);
  EXPECT_EQ(host.log, (std::vector<std::string>{"early", "early too", "late"}));
}

TEST(DelayedCall, ACallMadeByACallRunsInALaterFrame) {
  TimedScene t;
  Host& host = *t.host;
  invoke(host, "outer", 0.0, [](Host& h) {
    h.note("outer");
    // Made while calls are being run and already due with its delay of 0, yet it waits for the
    // next frame. Otherwise a call that renews itself could keep one frame from ending.
    invoke(h, "inner", 0.0, [](Host& inner) { inner.note("inner"); });
  });
  t.run(3);
  EXPECT_EQ(host.log, (std::vector<std::string>{"outer", "inner"}));
  EXPECT_EQ(host.frames, (std::vector<std::uint64_t>{1, 2}));
}

TEST(DelayedCall, CallablesTakingNothingRunWhileTheOwnerLives) {
  TimedScene t;
  int calls = 0;
  int* counter = &calls;
  invoke(*t.host, "count", 0.05, [counter] { ++*counter; });
  invoke(*t.host, "count", 0.5, [counter] { ++*counter; });
  t.run(6);
  EXPECT_EQ(calls, 1);
  // The second call is still pending here; it takes no owner as argument, but is dropped with the
  // owner all the same.
  t.object->destroy();
  t.run(60);
  EXPECT_EQ(calls, 1);
}

#ifndef NDEBUG
TEST(DelayedCallDeathTest, ANaNDelayStopsWithAMessageInDebugBuilds) {
  // This style starts the test program anew for the dying process instead of only forking, which
  // is sturdier when threads exist.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        PanelScene t;
        invoke(*t.panel, "nan", std::nan(""), &Panel::activateWinPanel);
      },
      "delay must be a number");
}
#endif

}  // namespace
