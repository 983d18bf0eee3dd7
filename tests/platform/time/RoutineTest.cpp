/*
 * Drives a scene frame by frame and checks when routines resume, in which order, and when their
 * frames are destroyed. Calling a coroutine below only creates a suspended Routine; startRoutine
 * runs it to its first wait, and later frames resume it until it ends, is stopped, or loses its
 * behaviour, object or scene. Most of the coroutines report through Host::note, which stores the
 * text in log and the frame number at the same index in frames. Scene time moves only through
 * t.run, so the expected frames follow from the wait and the frame length.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "TimedHost.h"
#include "platform/time/DelayedCalls.h"
#include "platform/time/RoutineSystem.h"

using namespace platform;
using timed_test::Host;
using timed_test::TimedScene;

namespace {

Routine waitOnce(Host& host, double seconds) {
  host.note("start");
  co_await wait(seconds);
  host.note("resumed");
}

Routine everyFrame(Host& host, int times) {
  for (int i = 0; i < times; ++i) {
    co_await nextFrame();
    host.note("tick");
  }
}

/// Counts its destruction, to show that a routine's frame (with its locals) is gone.
struct FrameGuard {
  // Points outside the routine's frame so that the count can still be read once the frame is gone;
  // the int must outlive the routine.
  int* destroyed;
  ~FrameGuard() { ++*destroyed; }
};

// The guard exists only once the body has started. Its destructor runs at a normal end as well as
// when the suspended frame is destroyed, and only the normal end notes "after".
Routine guarded(Host& host, int* destroyed) {
  FrameGuard guard{destroyed};
  host.note("before");
  co_await wait(0.1);
  host.note("after");
}

// The name is taken by value because a coroutine copies its parameters into its frame; a reference
// to the caller's temporary string would dangle after the first wait.
Routine waitNamed(Host& host, std::string name, double seconds) {
  co_await wait(seconds);
  host.note(name);
}

/// Writes outside the host, so that the log outlives it.
Routine stepsInto(std::vector<std::string>* log, double seconds) {
  // The loop has no exit, so this routine ends only when its frame is destroyed from outside.
  for (int step = 0;; ++step) {
    log->push_back("step " + std::to_string(step));
    co_await wait(seconds);
  }
}

// The co_return is what makes this a coroutine, as its body has no wait.
Routine ends(Host& host) {
  host.note("ran");
  co_return;
}

TEST(Routine, WaitResumesInTheFirstFrameThatReachesItCountedFromTheCall) {
  struct Case {
    double frame;
    double wait;
    std::uint64_t framesLater;
  };
  const Case cases[] = {
      {1.0 / 60.0, 0.11, 7},                  // 6 frames are 0.1 s, the 7th reaches 0.1167 s
      {0.02, 0.1, 5},                         // exactly five frames, despite rounding
      {0.05, 0.1, 2},        {0.5, 0.11, 1},  // a long frame covers the wait at once
      {1.0 / 60.0, 0.0, 1},                   // zero and negative waits resume at the next update
      {1.0 / 60.0, -3.0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "frame " << c.frame << " wait " << c.wait);
    TimedScene t;
    std::uint64_t startFrame = 0;
    double startTime = 0.0;
    t.host->onEachFrame = [&](Host& host) {
      if (host.frameNow() == 3) {  // started in the per-frame call of frame 3
        startFrame = host.frameNow();
        startTime = host.scene().clock().time();
        startRoutine(host, "wait", waitOnce(host, c.wait));
      }
    };
    // Three frames up to the start, framesLater up to the resume, and three spare ones that would
    // show a second resume: 3 + 7 + 3 = 13 for the first case.
    t.run(3 + static_cast<int>(c.framesLater) + 3, c.frame);
    // This must stop the test on failure, because the lines below index frames[0] and frames[1].
    ASSERT_EQ(t.host->log, (std::vector<std::string>{"start", "resumed"}));
    EXPECT_EQ(t.host->frames[0], startFrame) << "runs up to its first wait at once";
    EXPECT_EQ(t.host->frames[1], startFrame + c.framesLater);
    const double resumedAfter = static_cast<double>(t.host->frames[1] - startFrame) * c.frame;
    // The small slack absorbs rounding in products such as 5 * 0.02 against 0.1.
    EXPECT_GE(resumedAfter + 1e-9, c.wait);
    EXPECT_GT(startTime, 0.0);
  }
}

TEST(Routine, NextFrameResumesInTheNextFrameNeverTheSameOne) {
  TimedScene t;
  t.host->onEachFrame = [](Host& host) {
    if (host.frameNow() == 2) {
      startRoutine(host, "ticks", everyFrame(host, 3));
    }
  };
  t.run(8);
  EXPECT_EQ(t.host->frames, (std::vector<std::uint64_t>{3, 4, 5}))
      << "one resume per frame, also for waits made while resuming";
}

TEST(Routine, ResumesAfterPerFrameCallsAndBeforeLateOnesAndDelayedCalls) {
  TimedScene t;
  t.host->lateNotes = true;
  t.run(1);
  // Delayed calls first, to show that the order of phase 5 does not follow first use.
  invoke(*t.host, "call", 0.0, [](Host& host) { host.note("call"); });
  // everyFrame waits before its first note, so starting it logs nothing and "tick" can come only
  // from the next frame.
  startRoutine(*t.host, "routine", everyFrame(*t.host, 1));
  t.host->log.clear();
  t.run(1);
  EXPECT_EQ(t.host->log, (std::vector<std::string>{"tick", "call", "late"}));
}

TEST(Routine, SeveralRoutinesOfOneBehaviourRunSideBySide) {
  TimedScene t;
  startRoutine(*t.host, "slow", waitOnce(*t.host, 0.1));
  startRoutine(*t.host, "fast", waitOnce(*t.host, 0.05));
  startRoutine(*t.host, "ticks", everyFrame(*t.host, 2));
  // With frames of 0.02 s, the 0.05 s wait is reached in frame 3 (0.06 s) and the 0.1 s wait in
  // frame 5. The frame 0 entries are the notes written during startRoutine, before any frame has
  // run.
  t.run(10, 0.02);
  EXPECT_EQ(t.host->log,
            (std::vector<std::string>{"start", "start", "tick", "tick", "resumed", "resumed"}));
  EXPECT_EQ(t.host->frames, (std::vector<std::uint64_t>{0, 0, 1, 2, 3, 5}));
}

TEST(Routine, RoutinesDueInOneFrameResumeInTheOrderTheyCameDue) {
  TimedScene t;
  Host& host = *t.host;
  startRoutine(host, "late", waitNamed(host, "late", 0.08));
  startRoutine(host, "early", waitNamed(host, "early", 0.03));
  startRoutine(host, "same", waitNamed(host, "same", 0.03));
  // One frame of 0.1 s makes all three due together. They resume by due time, 0.03 before 0.08,
  // and the two with equal times keep the order in which they were started.
  t.run(1, 0.1);
  EXPECT_EQ(host.log, (std::vector<std::string>{"early", "same", "late"}));
  EXPECT_EQ(RoutineSystem::of(t.scene).count(), 0u);
}

TEST(Routine, RemovingTheObjectEndsItsRoutinesAtOnceAndRunsNothingMore) {
  TimedScene t;
  Object& child = t.scene.createObject("child", t.object);
  Host& childHost = child.addComponent<Host>();
  int destroyed = 0;
  startRoutine(*t.host, "guarded", guarded(*t.host, &destroyed));
  startRoutine(childHost, "guarded", guarded(childHost, &destroyed));
  // Two frames of 1/60 s leave both routines well inside their 0.1 s wait, and the frame run after
  // destroy brings the total only to 0.05 s, so neither can have ended by itself.
  t.run(2);
  t.object->destroy();  // mid-wait; the child goes with it
  t.run(1);
  EXPECT_EQ(destroyed, 2) << "frames destroyed in the frame the object went";
  EXPECT_EQ(RoutineSystem::of(t.scene).count(), 0u);
  t.run(20);
  EXPECT_EQ(destroyed, 2);
}

TEST(Routine, AnObjectRemovedAfterADelayKeepsItsRoutinesUntilThen) {
  TimedScene t;
  std::vector<std::string> log;
  startRoutine(*t.host, "steps", stepsInto(&log, 0.1));
  t.object->destroy(0.25);
  // Steps fall at 0, 0.1 and 0.2 s. The next would come at 0.3 s, after the object is removed at
  // about 0.25 s, although the run lasts 0.6 s.
  t.run(30, 0.02);
  EXPECT_EQ(log, (std::vector<std::string>{"step 0", "step 1", "step 2"}));
  EXPECT_EQ(RoutineSystem::of(t.scene).count(), 0u);
}

TEST(Routine, RemovingOnlyTheBehaviourEndsItsRoutinesWithoutRunningThem) {
  TimedScene t;
  Object& other = t.scene.createObject("other");
  Host& doomed = other.addComponent<Host>();
  int destroyed = 0;
  startRoutine(doomed, "guarded", guarded(doomed, &destroyed));
  t.run(1);
  // Only the component goes; its object stays in the scene, as the last check shows.
  doomed.destroy();
  t.run(20);
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(RoutineSystem::of(t.scene).count(), 0u);
  EXPECT_NE(t.scene.find("other"), nullptr);
}

TEST(Routine, StoppingEndsARoutineFromOutsideOrFromInside) {
  TimedScene t;
  Host& host = *t.host;
  int destroyed = 0;
  const RoutineId outside = startRoutine(host, "outside", guarded(host, &destroyed));
  EXPECT_TRUE(RoutineSystem::of(t.scene).isRunning(outside));
  // Stopping a waiting routine destroys its frame before the call returns, so the count is checked
  // without running another frame.
  stopRoutine(host, outside);
  EXPECT_EQ(destroyed, 1);
  EXPECT_FALSE(RoutineSystem::of(t.scene).isRunning(outside));

  // A routine that stops every routine of its behaviour, itself included.
  struct StopAll {
    static Routine run(Host& h) {
      co_await nextFrame();
      h.note("stopping");
      // The caller is itself among the stopped routines. Its code goes on to the next co_await,
      // but it is not resumed from there, so "never" stays out of the log.
      stopRoutines(h);
      co_await nextFrame();
      h.note("never");
    }
  };
  startRoutine(host, "stopper", StopAll::run(host));
  startRoutine(host, "other", guarded(host, &destroyed));
  t.run(5);
  EXPECT_EQ(destroyed, 2);
  EXPECT_EQ(host.log, (std::vector<std::string>{"before", "before", "stopping"}));
  EXPECT_EQ(RoutineSystem::of(t.scene).count(), 0u);
}

TEST(Routine, ARoutineThatNeverWaitsEndsInsideStart) {
  TimedScene t;
  const RoutineId id = startRoutine(*t.host, "ends", ends(*t.host));
  // The id is empty because the routine was already over when startRoutine returned, which leaves
  // nothing to stop or query.
  EXPECT_FALSE(id);
  EXPECT_EQ(t.host->log, (std::vector<std::string>{"ran"}));
  EXPECT_EQ(RoutineSystem::of(t.scene).count(), 0u);
}

// The inner braces destroy the Routine object while its coroutine is still suspended before the
// first line of its body.
TEST(Routine, ARoutineNeverStartedIsDestroyedWithoutRunning) {
  TimedScene t;
  int destroyed = 0;
  { Routine unused = guarded(*t.host, &destroyed); }
  EXPECT_EQ(destroyed, 0) << "its body never ran, so its locals never existed";
  EXPECT_TRUE(t.host->log.empty());
}

TEST(Routine, APausedClockHoldsWaits) {
  TimedScene t;
  startRoutine(*t.host, "wait", waitOnce(*t.host, 0.05));
  t.scene.clock().setPaused(true);
  // These 30 frames would cover 0.5 s, ten times the wait, if the paused clock still advanced.
  t.run(30);
  EXPECT_EQ(t.host->log, (std::vector<std::string>{"start"}));
  t.scene.clock().setPaused(false);
  // Three frames of 1/60 s make up the full 0.05 s, so the wait had used up none of its time
  // during the pause.
  t.run(3);
  EXPECT_EQ(t.host->log, (std::vector<std::string>{"start", "resumed"}));
}

TEST(Routine, LabelsTravelWithRoutines) {
  TimedScene t;
  const RoutineId shake = startRoutine(*t.host, "shake", everyFrame(*t.host, 2));
  startRoutine(*t.host, "moveGateCo", everyFrame(*t.host, 5));
  RoutineSystem& routines = RoutineSystem::of(t.scene);
  EXPECT_EQ(routines.label(shake), "shake");
  std::vector<std::string_view> labels;
  routines.labels(*t.host, labels);
  EXPECT_EQ(labels, (std::vector<std::string_view>{"shake", "moveGateCo"}));
  // The routine with two ticks ends in frame 2, while the one with five is still waiting after
  // frame 3.
  t.run(3);
  EXPECT_EQ(routines.label(shake), "") << "ended";
  labels.clear();
  routines.labels(*t.host, labels);
  EXPECT_EQ(labels, (std::vector<std::string_view>{"moveGateCo"}));
}

TEST(Routine, ASceneTornDownWithWaitingRoutinesFreesTheirFrames) {
  // Declared outside the block because the guard writes to it while the scene is being torn down.
  int destroyed = 0;
  {
    TimedScene t;
    startRoutine(*t.host, "guarded", guarded(*t.host, &destroyed));
    t.run(1);
  }
  EXPECT_EQ(destroyed, 1);
}

#ifndef NDEBUG
TEST(RoutineDeathTest, ANaNWaitStopsWithAMessageInDebugBuilds) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        TimedScene t;
        startRoutine(*t.host, "nan", waitOnce(*t.host, std::nan("")));
      },
      "wait must be a number");
}
#endif

}  // namespace
