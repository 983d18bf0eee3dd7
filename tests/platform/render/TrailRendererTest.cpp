/*
 * Flies an object through a scene frame by frame and checks which points its trail keeps. fly sets
 * the position first and then runs a frame of the loop, so the trail records the place just
 * reached. The tests cover the ways points come and go: age, the minimum distance, clearing, the
 * fixed capacity and switching emission off.
 */
#include <gtest/gtest.h>

#include "platform/core/Core.h"
#include "platform/render/TrailRenderer.h"
#include "platform/time/FrameLoop.h"

using namespace platform;

namespace trail_renderer_test {

constexpr double kFrame = 1.0 / 60.0;

class TrailRendererTest : public ::testing::Test {
 protected:
  TrailRendererTest()
      : bullet(scene.createObject("Bullet")), trail(bullet.addComponent<TrailRenderer>()) {
    trail.time = 0.25f;
    trail.minVertexDistance = 0.1f;
  }

  // Moves the bullet along z, `step` per frame, for `frames` frames.
  void fly(float step, int frames) {
    for (int i = 0; i < frames; ++i) {
      bullet.transform().setPosition(bullet.transform().position() + Vec3(0.0f, 0.0f, step));
      loop.runFrame(scene, kFrame);
    }
  }

  // Must stay declared above `bullet` and `trail`, whose initialisers create the object in it.
  Scene scene;
  FrameLoop loop;
  Object& bullet;
  TrailRenderer& trail;
};

TEST_F(TrailRendererTest, KeepsThePlacesPassedInTheLastSeconds) {
  fly(0.5f, 6);
  ASSERT_EQ(trail.pointCount(), 6u);
  // The first point is where the first frame found the object, not the origin it started from.
  EXPECT_FLOAT_EQ(trail.point(0).position.z, 0.5f);
  EXPECT_FLOAT_EQ(trail.point(5).position.z, 3.0f);
  fly(0.5f, 20);
  // 0.25 s at 60 frames a second: the last 15 or 16 frames.
  EXPECT_GE(trail.pointCount(), 15u);
  EXPECT_LE(trail.pointCount(), 16u);
  // 26 frames of 0.5 end at 13.
  EXPECT_FLOAT_EQ(trail.point(trail.pointCount() - 1).position.z, 13.0f);
}

TEST_F(TrailRendererTest, AddsAPointOnlyAfterTheObjectMovedFarEnough) {
  fly(0.03f, 10);
  // After 0.03 the next place at least 0.1 away is 0.15, as 0.12 is only 0.09 off; the flight ends
  // at 0.30, too close to 0.27 for a fourth.
  EXPECT_EQ(trail.pointCount(), 3u);  // at 0.03, then 0.15 and 0.27 or so
}

TEST_F(TrailRendererTest, ClearingStartsAFreshTrailAtTheObject) {
  fly(0.5f, 8);
  bullet.transform().setPosition({5.0f, 0.0f, 0.0f});
  trail.clear();
  EXPECT_EQ(trail.pointCount(), 0u);
  loop.runFrame(scene, kFrame);
  // Only the new place is recorded, so no streak joins it to the old one.
  ASSERT_EQ(trail.pointCount(), 1u);
  EXPECT_EQ(trail.point(0).position, Vec3(5.0f, 0.0f, 0.0f));
}

TEST_F(TrailRendererTest, ALongTrailKeepsItsNewestPointsInAFixedRing) {
  trail.time = 100.0f;
  fly(1.0f, static_cast<int>(TrailRenderer::kMaxPoints) + 10);
  ASSERT_EQ(trail.pointCount(), TrailRenderer::kMaxPoints);
  // Points lie at 1, 2, 3 and so on; the ten beyond the capacity push out the ten oldest, leaving
  // 11 in front.
  EXPECT_FLOAT_EQ(trail.point(0).position.z, 11.0f);
  EXPECT_FLOAT_EQ(trail.point(TrailRenderer::kMaxPoints - 1).position.z,
                  static_cast<float>(TrailRenderer::kMaxPoints + 10));
}

TEST_F(TrailRendererTest, StopsAddingWhenNotEmittingAndFadesAway) {
  fly(0.5f, 5);
  trail.emitting = false;
  // Twenty frames last a third of a second, longer than the 0.25 s a point lives.
  fly(0.5f, 20);
  EXPECT_EQ(trail.pointCount(), 0u);
}

}  // namespace trail_renderer_test
