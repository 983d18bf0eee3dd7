#include "platform/render/RibbonSides.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <random>

using namespace platform;

namespace {

const Vec3 kCamera{0.0f, 7.0f, -6.0f};

RibbonPoints pointsOf(const std::vector<Vec3>& path, const std::vector<float>& ages) {
  RibbonPoints points;
  for (std::size_t i = 0; i < path.size(); ++i) {
    points.push(path[i], ages[i]);
  }
  points.seal();
  return points;
}

bool sameBits(float a, float b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// Four points at a time must lay the very ribbon that one at a time does:
// every build draws the same trails.
void expectSameAsOneByOne(const RibbonPoints& points, float startWidth, float endWidth) {
  RibbonSides fast;
  RibbonSides slow;
  ribbonSides(points, kCamera, startWidth, endWidth, fast);
  ribbonSidesOneByOne(points, kCamera, startWidth, endWidth, slow);
  ASSERT_EQ(fast.valid, slow.valid);
  for (std::size_t i = 0; i < points.count; ++i) {
    EXPECT_TRUE(sameBits(fast.fade[i], slow.fade[i])) << "point " << i;
    if ((slow.valid >> i) & 1u) {
      EXPECT_TRUE(sameBits(fast.x[i], slow.x[i])) << "point " << i;
      EXPECT_TRUE(sameBits(fast.y[i], slow.y[i])) << "point " << i;
      EXPECT_TRUE(sameBits(fast.z[i], slow.z[i])) << "point " << i;
    }
  }
}

}  // namespace

TEST(RibbonSides, FourAtATimeMatchOneAtATimeToTheBit) {
  std::mt19937 random(17);
  std::uniform_real_distribution<float> coordinate(-30.0f, 30.0f);
  std::uniform_real_distribution<float> age(-0.5f, 1.5f);  // clamped on both sides
  for (const std::size_t count : {2u, 3u, 4u, 5u, 7u, 8u, 16u, 31u, 48u, 49u}) {
    std::vector<Vec3> path;
    std::vector<float> ages;
    for (std::size_t i = 0; i < count; ++i) {
      path.push_back({coordinate(random), coordinate(random), coordinate(random)});
      ages.push_back(age(random));
    }
    SCOPED_TRACE(count);
    expectSameAsOneByOne(pointsOf(path, ages), 0.15f, 0.0f);
    expectSameAsOneByOne(pointsOf(path, ages), 0.3f, 0.1f);
  }
}

TEST(RibbonSides, ATrailSeenEndOnHasNoSideWhereItRunsAtTheCamera) {
  // On one line through the camera (from it: 0, -1, 2 a step), then bending
  // away from it; exact in floats, so the crosses on the line are exactly 0.
  const std::vector<Vec3> path = {{0.0f, 3.0f, 2.0f},
                                  {0.0f, 2.0f, 4.0f},
                                  {0.0f, 1.0f, 6.0f},
                                  {1.0f, 0.0f, 8.0f},
                                  {2.0f, -1.0f, 10.0f}};
  const std::vector<float> ages = {0.8f, 0.6f, 0.4f, 0.2f, 0.0f};
  const RibbonPoints points = pointsOf(path, ages);
  RibbonSides sides;
  ribbonSides(points, kCamera, 0.15f, 0.0f, sides);
  // The second point's neighbours lie on its line to the camera as well.
  EXPECT_EQ(sides.valid & 0b11u, 0b00u);
  EXPECT_EQ(sides.valid >> 2, 0b111u);
  EXPECT_EQ(std::popcount(sides.valid), 3);
  expectSameAsOneByOne(points, 0.15f, 0.0f);
  // Half the width at each point's age, across the trail and the way to the camera.
  for (std::size_t i = 2; i < path.size(); ++i) {
    const Vec3 side(sides.x[i], sides.y[i], sides.z[i]);
    EXPECT_NEAR(glm::length(side), 0.075f * (1.0f - ages[i]), 1e-6f);
    EXPECT_NEAR(glm::dot(side, kCamera - path[i]), 0.0f, 1e-5f);
  }
}
