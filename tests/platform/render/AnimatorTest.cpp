/*
 * Plays the animation states of the built-in figures frame by frame and checks where the resulting
 * bone poses put chosen points of the mesh. The Animator sits on the parent object and the skinned
 * mesh on its child, so a pose seen in the skin has passed from one to the other during runFrame.
 * play only chooses the state; the tests run frames before they read a new pose.
 */
#include <gtest/gtest.h>

#include "platform/core/Core.h"
#include "platform/render/Animator.h"
#include "platform/render/BuiltinMeshes.h"
#include "platform/render/MeshRenderer.h"
#include "platform/time/FrameLoop.h"

using namespace platform;

namespace {

constexpr double kFrame = 1.0 / 60.0;

class AnimatorTest : public ::testing::Test {
 protected:
  AnimatorTest()
      : shooter(scene.createObject("Shooter")),
        body(scene.createObject("Body", &shooter)),
        skin(body.addComponent<SkinnedMeshRenderer>()) {
    skin.mesh = builtinMesh("shooter");
    animator = &shooter.addComponent<Animator>();
  }

  // Where the pose puts a point of the named bone (in mesh space).
  Vec3 posed(const char* bone, const Vec3& point) const {
    // The bone has to exist in the mesh set at that moment, since the index is used as it comes;
    // the names change when a test swaps the mesh.
    const int index = skin.mesh->findBone(bone);
    return Vec3(skin.bonePose[static_cast<std::size_t>(index)] * Vec4(point, 1.0f));
  }

  void run(int frames) {
    for (int i = 0; i < frames; ++i) {
      loop.runFrame(scene, kFrame);
    }
  }

  // Stays ahead of the references below: members are initialised in the order of declaration, and
  // shooter, body and skin are all made from the scene.
  Scene scene;
  FrameLoop loop;
  Object& shooter;
  Object& body;
  SkinnedMeshRenderer& skin;
  Animator* animator;
};

const Vec3 kLeftFoot{-0.095f, 0.0f, 0.0f};
const Vec3 kRightFoot{0.095f, 0.0f, 0.0f};

TEST_F(AnimatorTest, RunningSwingsTheLegsOppositeWaysAndIdleStandsStill) {
  run(10);
  EXPECT_EQ(animator->currentState(), "idle");
  EXPECT_NEAR(posed("legL", kLeftFoot).z, 0.0f, 1e-4f) << "idle feet stay under the hips";

  ASSERT_TRUE(animator->play("run"));
  EXPECT_EQ(animator->currentState(), "run");
  run(7);  // a quarter of a stride in
  const float left = posed("legL", kLeftFoot).z;
  const float right = posed("legR", kRightFoot).z;
  EXPECT_GT(std::abs(left), 0.1f);
  EXPECT_LT(left * right, 0.0f) << "one foot forward, the other back";
  EXPECT_NEAR(left, -right, 1e-4f);
  // The head rides on the body, which leans forward into the run.
  EXPECT_GT(posed("head", {0.0f, 1.0f, 0.0f}).z, 0.02f);
}

TEST_F(AnimatorTest, PlayStartsAStateFromItsBeginningAndRefusesUnknownOnes) {
  animator->play("run");
  // 20 frames of 1/60 give 0.333 seconds, so the 0 after the second play can only come from a
  // restart.
  run(20);
  EXPECT_GT(animator->stateTime(), 0.3f);
  animator->play("run");
  EXPECT_EQ(animator->stateTime(), 0.0f);
  EXPECT_FALSE(animator->play("dance"));
  EXPECT_EQ(animator->currentState(), "run");
}

TEST_F(AnimatorTest, ADisabledAnimatorHoldsItsPose) {
  animator->play("run");
  run(7);
  const Vec3 held = posed("legL", kLeftFoot);
  animator->setEnabled(false);
  run(10);
  EXPECT_EQ(posed("legL", kLeftFoot), held);
  animator->setEnabled(true);
  run(10);
  EXPECT_NE(posed("legL", kLeftFoot), held);
}

TEST_F(AnimatorTest, TheSpeedScalesThePace) {
  animator->speed = 2.0f;
  animator->play("run");
  // 30 frames are half a second of scene time, which speed 2 turns into 1.0 of state time.
  run(30);
  EXPECT_NEAR(animator->stateTime(), 1.0f, 1e-3f);
}

TEST_F(AnimatorTest, ABatFlapsBothWingsTogetherAboutItsShoulders) {
  skin.mesh = builtinMesh("bat");
  ASSERT_TRUE(animator->play("flap"));
  const Vec3 leftTip{-0.8f, 0.04f, 0.0f};
  const Vec3 rightTip{0.8f, 0.04f, 0.0f};
  run(5);  // a quarter of a beat in
  const float left = posed("wingL", leftTip).y;
  const float right = posed("wingR", rightTip).y;
  EXPECT_GT(std::abs(left - 0.04f), 0.2f) << "the tips travel";
  EXPECT_NEAR(left, right, 1e-4f) << "both wings beat the same way";
  const Vec3 shoulder = posed("wingL", {-0.17f, 0.04f, 0.0f});
  EXPECT_NEAR(shoulder.x, -0.17f, 1e-4f) << "hinged at the shoulder";
  run(5);
  // Both factors are offsets from the rest height of 0.04, so a negative product means the tip has
  // crossed to the other side of it.
  EXPECT_LT((posed("wingL", leftTip).y - 0.04f) * (left - 0.04f), 0.0f) << "and back the other way";
}

}  // namespace
