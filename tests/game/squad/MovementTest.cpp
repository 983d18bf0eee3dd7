/*
 * Follows a finger from the pointer to the velocity of the player's body, and checks the camera
 * that trails the player. MoveToSwipeDirection turns the gap between the finger and a trailing
 * point into a direction, and MainPlayerMovement turns that direction into a velocity at each
 * physics step. Positions are fractions of the screen, so the tests work on a screen 100 units
 * wide. Pointer changes are latched by the frame loop and take effect in the next frame.
 */
#include <gtest/gtest.h>

#include "game/squad/CameraMovement.h"
#include "game/squad/MainPlayerMovement.h"
#include "game/squad/MoveToSwipeDirection.h"
#include "platform/core/Core.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/time/FrameLoop.h"

using namespace platform;
using game::MainPlayerMovement;
using game::MoveToSwipeDirection;

namespace {

struct SteeringFixture : testing::Test {
  Scene scene;
  FrameLoop loop;
  Input input;
  // Refers into input, so input must be declared before it.
  Pointer& pointer = input.pointer();
  MainPlayerMovement* mover = nullptr;
  MoveToSwipeDirection* steering = nullptr;
  Rigidbody* body = nullptr;

  void SetUp() override {
    // At a width of 100, a finger move of 25 is a gap of 0.25, which is the tolerance set below.
    input.screen() = Screen{100, 200, Vec4(0.0f)};
    scene.provide(input);
    loop.setInputPoll([this] { pointer.latchFrame(); });
    // The batch stays open to the end of SetUp, while the components get their settings.
    Scene::Batch load(scene);
    Object& player = scene.createObject("player");
    body = &player.addComponent<Rigidbody>();
    auto& box = player.addComponent<BoxCollider>();
    box.setSize({1, 1, 1});
    mover = &player.addComponent<MainPlayerMovement>();
    mover->tempHorizontalSpeed = 10.0f;
    mover->tempVerticleSpeed = 4.0f;
    steering = &player.addComponent<MoveToSwipeDirection>();
    steering->swiperStopTolerance = 0.25f;
    steering->endPointSpeed = 0.0f;  // the trailing point stays where the finger landed
  }

  void frame() { loop.runFrame(scene, 1.0 / 50.0); }
};

TEST_F(SteeringFixture, ATapNeverSteersAndTheDeadZoneEdgeGivesZero) {
  frame();
  EXPECT_EQ(mover->horizontalSpeed, 10.0f) << "the active speeds come from the configured ones";
  pointer.press(Pointer::Source::Finger, 1, {50, 20});
  frame();
  EXPECT_EQ(steering->direction, Vec3(0, 0, 0)) << "the touch-down frame has no gap";

  // From 50 to 75 is a gap of 0.25, a number that binary holds exactly, so this tests the edge
  // itself. The large vertical move must not count.
  pointer.move(Pointer::Source::Finger, 1, {75, 180});
  frame();
  EXPECT_EQ(steering->direction.x, 0.0f)
      << "a gap of exactly the tolerance is inside the dead zone";

  pointer.move(Pointer::Source::Finger, 1, {80, 20});
  frame();
  // The tolerance is not subtracted: 0.8 - 0.5 gives 0.3, not 0.05.
  EXPECT_NEAR(steering->direction.x, 0.3f, 1e-6f) << "just outside it, the full gap";
  EXPECT_EQ(steering->direction.y, 0.0f) << "vertical finger motion does nothing";

  pointer.release(Pointer::Source::Finger, 1, {80, 20});
  frame();
  EXPECT_EQ(steering->direction, Vec3(0, 0, 0));
  EXPECT_NEAR(steering->inputSpeed, 0.3f, 1e-6f) << "kept from the last held frame";
}

TEST_F(SteeringFixture, AFastTrailingPointReachesTheFingerButTheFrameStillSteersByTheOldGap) {
  steering->endPointSpeed = 100.0f;  // 100 x 0.02 s >= 1
  frame();
  pointer.press(Pointer::Source::Finger, 1, {50, 20});
  frame();
  pointer.move(Pointer::Source::Finger, 1, {90, 20});
  frame();
  // The direction uses the gap from before the trailing point moved, 0.9 - 0.5 = 0.4. The point
  // catches up within the same frame, so the next one sees no gap.
  EXPECT_NEAR(steering->direction.x, 0.4f, 1e-6f);
  EXPECT_NEAR(steering->endPoint.x, 0.9f, 1e-6f);
  frame();
  EXPECT_EQ(steering->direction.x, 0.0f) << "a resting finger gives exactly zero";
}

TEST_F(SteeringFixture, EveryStepSetsTheVelocityFromTheDirectionWithNoFall) {
  // Disabled before the first frame, so nothing sets a velocity until StartMoveToDirection().
  steering->setEnabled(false);  // the run has not started
  frame();
  EXPECT_EQ(body->velocity().z, 0.0f);
  steering->StartMoveToDirection();
  frame();  // its first run
  body->setVelocity({0, -7, 0});
  // One step of 0.02 s: the per-step call sets the velocity before the world moves.
  loop.runFrame(scene, 0.02);
  EXPECT_FLOAT_EQ(body->velocity().x, 0.0f) << "no finger: the frame's direction is zero";
  EXPECT_FLOAT_EQ(body->velocity().z, 4.0f);
  // The fall of -7 set above must be gone. The bound of 0.2 leaves room for one 0.02 s step at an
  // acceleration of up to 10.
  EXPECT_NEAR(body->velocity().y, 0.0f, 0.2f) << "at most one step of gravity";

  mover->StopMovement();
  pointer.press(Pointer::Source::Finger, 1, {50, 20});
  loop.runFrame(scene, 0.02);
  pointer.move(Pointer::Source::Finger, 1, {90, 20});
  loop.runFrame(scene, 0.02);
  EXPECT_FLOAT_EQ(body->velocity().x, 0.0f) << "stopped: dragging does nothing";
  EXPECT_FLOAT_EQ(body->velocity().z, 0.0f);
}

TEST(CameraMovement, FollowsAtItsOffsetAndPitchesDownOnRequest) {
  Scene scene;
  FrameLoop loop;
  Object& player = scene.createObject("player");
  Object& camera = scene.createObject("camera");
  camera.transform().setPosition({0, 6, -8});
  auto& follow = camera.addComponent<game::CameraMovement>();
  follow.target = player;
  loop.runFrame(scene, 1.0 / 60.0);
  // The offset is the camera's distance from its target in the first frame. With the player at (1,
  // 0, 20) it puts the camera at (1, 6, 12).
  EXPECT_EQ(follow.offset, Vec3(0, 6, -8));
  player.transform().setPosition({1, 0, 20});
  loop.runFrame(scene, 1.0 / 60.0);
  EXPECT_EQ(camera.transform().position(), Vec3(1, 6, 12));

  follow.changeCameraAngle();
  // 40 frames are two thirds of a second, enough for the change to finish and the height to stand
  // at exactly 6 + 3 = 9.
  for (int i = 0; i < 40; ++i) {
    loop.runFrame(scene, 1.0 / 60.0);
  }
  EXPECT_EQ(follow.offset.y, 9.0f);
  const Vec3 forward = camera.transform().forward();
  EXPECT_NEAR(forward.y, -std::sqrt(0.5f), 1e-4f) << "looking 45 degrees down";
  EXPECT_NEAR(camera.transform().position().y, 9.0f, 1e-5f);
}

}  // namespace
