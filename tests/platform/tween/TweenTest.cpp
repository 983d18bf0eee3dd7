/*
 * Runs tweens in a small scene with fixed frames and checks the values they write, when they
 * complete and what ends them early. A tween function takes the target, the end value and the
 * duration, and returns a Tween handle on which ease, relative mode, id and completion are set
 * before the next frame runs. FrameLoop then steps live tweens once per frame, after routines and
 * delayed calls. A tween leaves the live count when it completes, is killed, or loses its target
 * or id. TweenScene gives every TEST_F a fresh scene, so counts and frame numbers start anew.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/Core.h"
#include "platform/time/DelayedCalls.h"
#include "platform/time/FrameLoop.h"
#include "platform/time/RoutineSystem.h"
#include "platform/tween/TweenSystem.h"
#include "platform/tween/Tweens.h"

using namespace platform;

namespace {

// At this length 60 frames make one second, so durations convert directly: 0.3 s is 18 frames.
constexpr double kFrame = 1.0 / 60.0;

/// Stands in for a UI element and a movement behaviour: a Vec2 and a float
/// reached through getters and setters.
struct Widget : Behaviour {
  SR_COMPONENT(Widget, Behaviour)

 public:
  [[nodiscard]] Vec2 anchoredPosition() const { return anchored_; }
  void setAnchoredPosition(Vec2 position) { anchored_ = position; }
  [[nodiscard]] float speed() const { return speed_; }
  void setSpeed(float speed) { speed_ = speed; }

  std::vector<std::string> log;
  void done() { log.push_back("done"); }

 private:
  Vec2 anchored_{0.0f};
  float speed_ = 0.0f;
};

struct TweenScene : testing::Test {
  Scene scene;
  FrameLoop loop;
  // The initialisers depend on the member order: scene must be declared before object, and object
  // before widget.
  Object* object = &scene.createObject("target");
  Widget* widget = &object->addComponent<Widget>();

  void run(int frames, double seconds = kFrame) {
    for (int i = 0; i < frames; ++i) {
      loop.runFrame(scene, seconds);
    }
  }
  // Tweens the widget's float through its getter and setter; the widget is the owner, so removing
  // it ends the tween.
  Tween speedTo(float end, float seconds) {
    return tweenFloat(*widget, &Widget::speed, &Widget::setSpeed, end, seconds);
  }
  [[nodiscard]] std::size_t live() const { return scene.system<TweenSystem>()->count(); }
};

void expectNear(const Vec3& actual, const Vec3& expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

/// 1 when two rotations are the same, whatever the sign of the quaternions.
float sameness(const Quat& a, const Quat& b) {
  // The dot product is the cosine of half the angle between the rotations, which is flat near 1: a
  // tolerance of 1e-5 still admits about half a degree.
  return std::abs(glm::dot(a, b));
}

TEST_F(TweenScene, OutQuadIsTheDefaultAndIsAtThreeQuartersAtHalfTime) {
  speedTo(1.0f, 1.0f);
  tweenLocalPositionX(*object, 1.0f, 1.0f);
  // 30 frames are half of the one second, where OutQuad gives 1 - 0.5 * 0.5 = 0.75.
  run(30);
  EXPECT_NEAR(widget->speed(), 0.75f, 1e-4f);
  EXPECT_NEAR(object->transform().localPosition().x, 0.75f, 1e-4f);
  run(30);
  EXPECT_EQ(widget->speed(), 1.0f) << "lands exactly on the end value";
  EXPECT_EQ(live(), 0u);
}

TEST_F(TweenScene, EachPlacementTweenMovesItsPropertyAndOnlyTheAxesItNames) {
  Object& parent = scene.createObject("parent");
  // The offset separates world from local results: a child at local (1, 2, 3) stands at world (11,
  // 22, 33), so a world height tween to 30 is at 26 halfway.
  parent.transform().setLocalPosition({10.0f, 20.0f, 30.0f});
  struct Case {
    const char* name;
    // Plain function pointers suffice because the lambdas in the table capture nothing.
    Tween (*start)(Object&);
    Vec3 (*read)(const Object&);
    // The value expected after 30 of 60 linear frames. Axes the tween does not name keep their
    // start value, which catches a tween that writes the whole vector from the wrong source.
    Vec3 halfway;
  };
  const Case cases[] = {
      {"world position",
       [](Object& o) {
         return tweenPosition(o, {12, 24, 36}, 1.0f);
       },
       [](const Object& o) { return o.transform().position(); },
       {11.5f, 23, 34.5f}},
      {"world height",
       [](Object& o) { return tweenPositionY(o, 30.0f, 1.0f); },
       [](const Object& o) { return o.transform().position(); },
       {11, 26, 33}},
      {"local position",
       [](Object& o) {
         return tweenLocalPosition(o, {3, 5, 7}, 1.0f);
       },
       [](const Object& o) { return o.transform().localPosition(); },
       {2, 3.5f, 5}},
      {"local x",
       [](Object& o) { return tweenLocalPositionX(o, 3.0f, 1.0f); },
       [](const Object& o) { return o.transform().localPosition(); },
       {2, 2, 3}},
      {"local y",
       [](Object& o) { return tweenLocalPositionY(o, 4.0f, 1.0f); },
       [](const Object& o) { return o.transform().localPosition(); },
       {1, 3, 3}},
      {"local z",
       [](Object& o) { return tweenLocalPositionZ(o, 5.0f, 1.0f); },
       [](const Object& o) { return o.transform().localPosition(); },
       {1, 2, 4}},
      {"scale",
       [](Object& o) {
         return tweenLocalScale(o, {3, 3, 3}, 1.0f);
       },
       [](const Object& o) { return o.transform().localScale(); },
       {2, 2, 2}},
      {"scale x",
       [](Object& o) { return tweenLocalScaleX(o, 2.0f, 1.0f); },
       [](const Object& o) { return o.transform().localScale(); },
       {1.5f, 1, 1}},
      {"scale y",
       [](Object& o) { return tweenLocalScaleY(o, 2.0f, 1.0f); },
       [](const Object& o) { return o.transform().localScale(); },
       {1, 1.5f, 1}},
      {"scale z",
       [](Object& o) { return tweenLocalScaleZ(o, 2.0f, 1.0f); },
       [](const Object& o) { return o.transform().localScale(); },
       {1, 1, 1.5f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new object for each case keeps one case's tween from moving the next one's target; it is
    // destroyed while its tween is only half done.
    Object& moved = scene.createObject(c.name, &parent);
    moved.transform().setLocalPosition({1.0f, 2.0f, 3.0f});
    c.start(moved).setEase(Ease::Linear);
    run(30);
    expectNear(c.read(moved), c.halfway);
    moved.destroy();
  }
  // Lets the removal of the last object take effect.
  run(1);
}

TEST_F(TweenScene, UntweenedAxesStayFreeForOtherCode) {
  tweenLocalPositionX(*object, 4.0f, 1.0f).setEase(Ease::Linear);
  tweenVec2(*widget, &Widget::anchoredPosition, &Widget::setAnchoredPosition, {-300.0f, 0.0f}, 1.0f,
            Axes::X)
      .setEase(Ease::Linear);
  run(15);
  // After 15 of 60 frames x is 4 * 0.25 = 1, so writing 1 here leaves the tweened axis as it was
  // and changes only the other two.
  object->transform().setLocalPosition({1.0f, 7.0f, 8.0f});  // someone else moves y and z
  // The setter takes both axes, so the current x is passed back unchanged and only y gets a new
  // value.
  widget->setAnchoredPosition({widget->anchoredPosition().x, 450.0f});
  run(15);
  expectNear(object->transform().localPosition(), {2.0f, 7.0f, 8.0f});
  EXPECT_NEAR(widget->anchoredPosition().x, -150.0f, 1e-3f);
  EXPECT_EQ(widget->anchoredPosition().y, 450.0f);
}

TEST_F(TweenScene, RelativeEndsAreOffsetsFromTheValueAtTheCall) {
  widget->setSpeed(2.0f);
  object->transform().setLocalPosition({0.0f, 0.0f, 4.0f});
  speedTo(0.5f, 0.5f).setRelative();
  tweenLocalPositionZ(*object, 3.25f, 0.75f).setRelative();
  // The ends stay 2 + 0.5 = 2.5 and 4 + 3.25 = 7.25. Had the start been read at the first step,
  // the speed would end at 10.5.
  widget->setSpeed(10.0f);  // later changes do not move the start
  run(60);
  EXPECT_EQ(widget->speed(), 2.5f);
  EXPECT_EQ(object->transform().localPosition().z, 7.25f);
}

TEST_F(TweenScene, ARelativeFullTurnAboutUpSpinsOnceAndEndsWhereItStarted) {
  const Quat start = eulerToQuat({0.0f, 30.0f, 0.0f});
  object->transform().setLocalRotation(start);
  // Start and end are the same orientation here, so a shortest-way rotation would have nothing to
  // do. FullTurns goes through the angles instead: 30 + 90 = 120 after a quarter of the time, then
  // 210, then 390, which is 30 again.
  tweenLocalRotation(*object, {0.0f, 360.0f, 0.0f}, 1.0f, RotateMode::FullTurns)
      .setRelative()
      .setEase(Ease::Linear);
  run(15);
  EXPECT_NEAR(object->transform().localEulerAngles().y, 120.0f, 1e-2f);
  run(15);
  EXPECT_NEAR(object->transform().localEulerAngles().y, 210.0f, 1e-2f) << "180 past the start";
  run(30);
  EXPECT_NEAR(sameness(object->transform().localRotation(), start), 1.0f, 1e-5f);
  EXPECT_EQ(live(), 0u);
}

TEST_F(TweenScene, ShortestRotationsTakeTheShortWayFullTurnsTheLongOne) {
  Object& shortWay = scene.createObject("short");
  Object& longWay = scene.createObject("long");
  // 270 degrees is the same orientation as -90, so the short way is at -45 halfway, read back as
  // 315. FullTurns goes up through 135.
  tweenRotation(shortWay, {0.0f, 270.0f, 0.0f}, 1.0f).setEase(Ease::Linear);
  tweenRotation(longWay, {0.0f, 270.0f, 0.0f}, 1.0f, RotateMode::FullTurns).setEase(Ease::Linear);
  run(30);
  EXPECT_NEAR(shortWay.transform().eulerAngles().y, 315.0f, 1e-2f) << "-45: the way via -90";
  EXPECT_NEAR(longWay.transform().eulerAngles().y, 135.0f, 1e-2f);
  run(30);
  EXPECT_NEAR(sameness(shortWay.transform().rotation(), eulerToQuat({0, 270, 0})), 1.0f, 1e-5f);
  EXPECT_NEAR(sameness(longWay.transform().rotation(), eulerToQuat({0, 270, 0})), 1.0f, 1e-5f);

  // A pitch to (120, 0, 0) and back, as a squad member leans into the final jump.
  Object& member = scene.createObject("member");
  tweenLocalRotation(member, {120.0f, 0.0f, 0.0f}, 0.3f);
  run(18);
  // Compares directions rather than angles, because a pitch beyond 90 degrees has more than one
  // set of Euler angles.
  expectNear(member.transform().localRotation() * kForward, eulerToQuat({120, 0, 0}) * kForward);
}

TEST_F(TweenScene, AWorldRotationTweenUnderATurnedParentEndsAtTheWorldAngles) {
  Object& parent = scene.createObject("parent");
  parent.transform().setLocalEulerAngles({0.0f, 90.0f, 0.0f});
  Object& child = scene.createObject("child", &parent);
  // The angles are meant in world space. Taken as local ones, they would be turned by the parent's
  // 90 degrees and the child would face another way.
  tweenRotation(child, {45.0f, 0.0f, 0.0f}, 0.5f);
  run(30);
  expectNear(child.transform().forward(), eulerToQuat({45, 0, 0}) * kForward);
}

TEST_F(TweenScene, AJumpArcsAboveTheStraightPathAndLandsOnThePoint) {
  object->transform().setPosition({0.0f, 3.0f, 0.0f});
  tweenJump(*object, {4.0f, 1.0f, 8.0f}, 2.0f, 1, 1.0f).setEase(Ease::Linear);
  run(30);
  // The straight path is at (2, 2, 4) halfway; the jump height of 2 is added to its y.
  expectNear(object->transform().position(), {2.0f, 2.0f + 2.0f, 4.0f});
  run(30);
  EXPECT_EQ(object->transform().position(), Vec3(4.0f, 1.0f, 8.0f));

  Object& hopper = scene.createObject("hopper");
  tweenJump(hopper, {0.0f, 0.0f, -1.0f}, 0.35f, 2, 1.0f).setEase(Ease::Linear);
  // Two hops in one second take 0.5 s each, so the first peaks after 15 frames and lands after 30,
  // when z has covered half of its way.
  run(15);
  EXPECT_NEAR(hopper.transform().position().y, 0.35f, 1e-4f) << "top of the first hop";
  run(15);
  EXPECT_NEAR(hopper.transform().position().y, 0.0f, 1e-4f) << "down between the hops";
  EXPECT_NEAR(hopper.transform().position().z, -0.5f, 1e-4f);
}

TEST_F(TweenScene, CompletionRunsOnceInTheStepThatCompletes) {
  int completions = 0;
  int* counter = &completions;
  std::uint64_t frame = 0;
  Clock* clock = &scene.clock();
  std::uint64_t* completedIn = &frame;
  speedTo(1.0f, 0.1f).onComplete([counter, clock, completedIn] {
    ++*counter;
    *completedIn = clock->frameCount();
  });
  tweenLocalScale(*object, {2, 2, 2}, 0.1f).onComplete(*widget, &Widget::done);
  // Five frames of 0.02 s reach the 0.1 s, hence frame 5. The other 15 frames would expose a
  // completion that runs twice.
  run(20, 0.02);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(frame, 5u);
  EXPECT_EQ(widget->log, (std::vector<std::string>{"done"}));
}

TEST_F(TweenScene, ACompletionWhoseOwnerIsGoneDoesNotRun) {
  Object& other = scene.createObject("other");
  Widget& owner = other.addComponent<Widget>();
  bool ran = false;
  bool* ranFlag = &ran;
  // The owner passed here guards only the callback. The tween's target is another object, so the
  // scale still reaches its end after the owner is gone.
  tweenLocalScale(*object, {2, 2, 2}, 0.5f).onComplete(owner, [ranFlag](Widget&) {
    *ranFlag = true;
  });
  run(2);
  other.destroy();
  run(60);
  EXPECT_FALSE(ran);
  EXPECT_EQ(object->transform().localScale(), Vec3(2.0f)) << "the tween itself completed";
}

TEST_F(TweenScene, KilledTweensStopWhereTheyAreWithoutCompleting) {
  Object& mover = scene.createObject("mover");
  Object& owner = scene.createObject("owner");
  int completions = 0;
  int* counter = &completions;
  const auto count = [counter] { ++*counter; };
  tweenLocalPositionX(mover, 10.0f, 1.0f).setEase(Ease::Linear).onComplete(count);
  // Target and id are different objects here, so that killing by id can be told apart from killing
  // by target.
  tweenLocalPositionY(mover, 10.0f, 1.0f).setEase(Ease::Linear).setId(owner).onComplete(count);
  Tween byHandle = tweenLocalScale(mover, {5, 5, 5}, 1.0f).onComplete(count);
  const Tween otherTarget = tweenLocalScale(*object, {5, 5, 5}, 1.0f).onComplete(count);
  run(30);
  killTweens(owner);  // by id: only the y tween
  byHandle.kill();
  EXPECT_FALSE(byHandle.isActive());
  // Six more frames move only x, from 5 to 6, because the y and scale tweens on this object are
  // already dead.
  run(6);
  killTweens(mover);  // by target: the x tween
  const Vec3 stoppedAt = mover.transform().localPosition();
  run(60);
  EXPECT_EQ(mover.transform().localPosition(), stoppedAt);
  EXPECT_NEAR(stoppedAt.x, 6.0f, 1e-3f);
  EXPECT_NEAR(stoppedAt.y, 5.0f, 1e-3f);
  EXPECT_EQ(completions, 1) << "only the tween on another target completed";
  // It has run 96 frames by now, well past its 60, so it is inactive through completion, not
  // through a kill.
  EXPECT_FALSE(otherTarget.isActive());
}

TEST_F(TweenScene, ATweenWhoseTargetOrIdIsRemovedStopsSilently) {
  Object& target = scene.createObject("target");
  Object& enemy = scene.createObject("enemy");
  Object& movingPart = scene.createObject("movingPart");
  int completions = 0;
  int* counter = &completions;
  const auto count = [counter] { ++*counter; };
  tweenLocalPositionZ(target, 5.0f, 1.0f).onComplete(count);
  // The moving part itself stays in the scene; only the object used as the id goes, and that alone
  // must end the tween.
  tweenLocalPositionX(movingPart, -2.0f, 1.0f).setId(enemy).onComplete(count);
  speedTo(3.0f, 1.0f).onComplete(count);
  run(10);
  target.destroy();
  enemy.destroy();
  widget->destroy();  // the owner of the float tween
  run(1);             // removal takes effect at the end of this frame; the tweens step once more
  // Read only after the frame of removal, since the tween may still move the part during that
  // frame.
  const float partX = movingPart.transform().localPosition().x;
  run(60);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(live(), 0u);
  EXPECT_EQ(movingPart.transform().localPosition().x, partX) << "killed with its id";
}

TEST_F(TweenScene, ZeroOrNegativeDurationsCompleteAtTheNextStep) {
  int completions = 0;
  int* counter = &completions;
  tweenLocalPositionX(*object, 3.0f, 0.0f).onComplete([counter] { ++*counter; });
  // A negative duration is treated like zero: the tween jumps to its end value and completes
  // normally, callback included.
  speedTo(2.0f, -1.0f).onComplete([counter] { ++*counter; });
  run(1);
  EXPECT_EQ(object->transform().localPosition().x, 3.0f);
  EXPECT_EQ(widget->speed(), 2.0f);
  EXPECT_EQ(completions, 2);
}

TEST_F(TweenScene, APausedClockHoldsTweens) {
  speedTo(1.0f, 0.5f).setEase(Ease::Linear);
  // Six frames are 0.1 s of 0.5 s, which gives 0.2 on a linear ease. The 24 frames after the pause
  // bring the total to 30, exactly the duration.
  run(6);
  scene.clock().setPaused(true);
  run(60);
  EXPECT_NEAR(widget->speed(), 0.2f, 1e-4f);
  scene.clock().setPaused(false);
  run(24);
  EXPECT_EQ(widget->speed(), 1.0f);
}

/// A routine that tweens for d seconds and waits d seconds, the way the game pulses things.
Routine pulse(Widget& widget, std::vector<std::uint64_t>* marks) {
  Object& object = widget.object();
  // The tween is made before the wait begins, so both count from the same frame.
  tweenLocalScaleX(object, 1.2f, 0.1f).onComplete([marks, &object] {
    marks->push_back(object.scene().clock().frameCount());
  });
  co_await wait(0.1);
  marks->push_back(object.scene().clock().frameCount());
}

// The delayed call runs in frame 1 ahead of that frame's tween step, so the tween gets its first
// 0.02 s in frame 1 and its fifth in frame 5. The wait counts from the time of frame 1 and is over
// 0.1 s later, in frame 6.
TEST_F(TweenScene, ATweenMadeWithAnEqualWaitCompletesTheFrameBeforeTheWaitEnds) {
  std::vector<std::uint64_t> marks;
  std::vector<std::uint64_t>* out = &marks;
  // Started inside frame 1 (phase 5), as the game starts its routines inside frames.
  invoke(*widget, "begin", 0.0, [out](Widget& w) { startRoutine(w, "pulse", pulse(w, out)); });
  run(10, 0.02);
  EXPECT_EQ(marks, (std::vector<std::uint64_t>{5, 6})) << "tween steps in frames 1 to 5";
}

TEST_F(TweenScene, ATweenMadeByACompletionStartsInTheNextFrame) {
  Object* target = object;
  tweenLocalScale(*object, {1.15f, 1.15f, 1.15f}, 0.1f).onComplete([target] {
    tweenLocalScale(*target, {1.0f, 1.0f, 1.0f}, 0.04f).setEase(Ease::Linear);
  });
  run(5, 0.02);
  // If the new tween had already stepped in the frame that created it, the scale would have left
  // 1.15 by now. Its two steps of 0.02 s follow instead: 1.075, then 1.
  EXPECT_EQ(object->transform().localScale(), Vec3(1.15f));
  run(1, 0.02);
  EXPECT_NEAR(object->transform().localScale().x, 1.075f, 1e-4f);
  run(1, 0.02);
  EXPECT_EQ(object->transform().localScale(), Vec3(1.0f));
}

TEST_F(TweenScene, PhaseFiveRunsRoutinesThenDelayedCallsThenTweensWhateverCameFirst) {
  std::vector<std::string> order;
  std::vector<std::string>* log = &order;
  // The three are registered in the reverse of the expected order, and all fall due in frame 1: a
  // zero duration, a zero delay and a wait for the next frame.
  speedTo(1.0f, 0.0f).onComplete([log] { log->push_back("tween"); });  // tweens used first
  invoke(*widget, "call", 0.0, [log] { log->push_back("call"); });
  struct Once {
    static Routine run(std::vector<std::string>* out) {
      co_await nextFrame();
      out->push_back("routine");
    }
  };
  startRoutine(*widget, "routine", Once::run(log));
  run(1);
  EXPECT_EQ(order, (std::vector<std::string>{"routine", "call", "tween"}));
}

TEST_F(TweenScene, HandlesStayValidWhileOtherTweensEnd) {
  std::vector<Tween> tweens;
  for (int i = 0; i < 50; ++i) {
    // Even tweens last 3 frames and odd ones 300, so ended and live tweens alternate and removals
    // happen between handles that must keep working.
    tweens.push_back(tweenLocalPositionX(*object, 1.0f, i % 2 == 0 ? 0.05f : 5.0f));
  }
  run(10);
  for (std::size_t i = 0; i < tweens.size(); ++i) {
    EXPECT_EQ(tweens[i].isActive(), i % 2 == 1) << i;
  }
  tweens[49].kill();
  EXPECT_FALSE(tweens[49].isActive());
  EXPECT_TRUE(tweens[47].isActive());
  // 25 odd tweens were left after the run, and one of them was killed.
  EXPECT_EQ(live(), 24u);
}

#ifndef NDEBUG
// The scene is built inside the death statement, so it exists only in the child process that is
// expected to die.
TEST(TweenDeathTest, ANaNEndValueStopsWithAMessageInDebugBuilds) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        Scene scene;
        tweenLocalPositionX(scene.createObject("o"), std::nanf(""), 1.0f);
      },
      "end value must be a number");
  EXPECT_DEATH(
      {
        Scene scene;
        Widget& w = scene.createObject("o").addComponent<Widget>();
        tweenFloat(w, &Widget::speed, &Widget::setSpeed, 1.0f, std::nanf(""));
      },
      "duration must be a number");
}
#else
TEST_F(TweenScene, ANaNEndValueIsRefusedInReleaseBuilds) {
  // Without the debug stop, the call returns an inactive handle and starts nothing, so the NaN
  // does not reach the transform and x stays at 0.
  const Tween refused = tweenLocalPositionX(*object, std::nanf(""), 1.0f);
  EXPECT_FALSE(refused.isActive());
  run(60);
  EXPECT_EQ(object->transform().localPosition().x, 0.0f);
}
#endif

}  // namespace
