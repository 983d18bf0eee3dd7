/*
 * Checks that triangulateCap fills flat outlines exactly. Each test passes a point list and loops
 * of indices into it, then compares the summed area of the returned triangles with the area worked
 * out by hand. Winding carries meaning: outlines run counter-clockwise and holes clockwise.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/fx/CapTriangulation.h"

using platform::fx::Loop;
using platform::fx::triangulateCap;

namespace {

// Sums signed areas, so a gap or an overlap shifts the total. The small negative allowance admits
// zero-area triangles on collinear points, while a flipped one fails by itself and can't quietly
// cancel an overlap.
double area(const std::vector<glm::dvec2>& points, const std::vector<std::uint32_t>& triangles) {
  double sum = 0.0;
  for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
    const glm::dvec2 a = points[triangles[i]];
    const glm::dvec2 b = points[triangles[i + 1]];
    const glm::dvec2 c = points[triangles[i + 2]];
    const double twice = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    EXPECT_GE(twice, -1e-12) << "every triangle turns counter-clockwise";
    sum += twice * 0.5;
  }
  return sum;
}

TEST(TriangulateCap, FillsAnOutlineWithPointsOnItsSidesKeepingEveryPoint) {
  // A 2 x 1 rectangle with extra points along its long sides.
  const std::vector<glm::dvec2> points = {{0, 0}, {0.5, 0}, {1, 0}, {1.5, 0},
                                          {2, 0}, {2, 1},   {1, 1}, {0, 1}};
  std::vector<std::uint32_t> triangles;
  ASSERT_TRUE(triangulateCap(points, {{0, 1, 2, 3, 4, 5, 6, 7}}, triangles));
  EXPECT_EQ(triangles.size(), 6u * 3u);  // n - 2 triangles
  EXPECT_NEAR(area(points, triangles), 2.0, 1e-12);
  for (std::uint32_t i = 0; i < points.size(); ++i) {
    EXPECT_NE(std::find(triangles.begin(), triangles.end(), i), triangles.end()) << i;
  }
}

TEST(TriangulateCap, LeavesHolesOpenAndFillsSeparateOutlines) {
  const std::vector<glm::dvec2> points = {
      {0, 0},  {4, 0},  {4, 4},  {0, 4},   // outer, counter-clockwise
      {1, 1},  {1, 3},  {3, 3},  {3, 1},   // hole, clockwise
      {10, 0}, {11, 0}, {11, 1}, {10, 1},  // a second outline beside it
  };
  const std::vector<Loop> loops = {{0, 1, 2, 3}, {4, 5, 6, 7}, {8, 9, 10, 11}};
  std::vector<std::uint32_t> triangles;
  ASSERT_TRUE(triangulateCap(points, loops, triangles));
  EXPECT_NEAR(area(points, triangles), 16.0 - 4.0 + 1.0, 1e-12);
}

// The corner at (1, 1) turns inward. The shape covers 2 + 1 = 3, whereas its convex hull would
// cover 3.5, so filling across the notch is caught by the area.
TEST(TriangulateCap, FillsANonConvexOutline) {
  // An L shape.
  const std::vector<glm::dvec2> points = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
  std::vector<std::uint32_t> triangles;
  ASSERT_TRUE(triangulateCap(points, {{0, 1, 2, 3, 4, 5}}, triangles));
  EXPECT_NEAR(area(points, triangles), 3.0, 1e-12);
}

// Only its clockwise order makes the second square a hole.
TEST(TriangulateCap, RefusesAHoleOutsideEveryOutline) {
  const std::vector<glm::dvec2> points = {{0, 0}, {1, 0}, {1, 1}, {0, 1},
                                          {5, 5}, {5, 6}, {6, 6}, {6, 5}};
  std::vector<std::uint32_t> triangles;
  EXPECT_FALSE(triangulateCap(points, {{0, 1, 2, 3}, {4, 5, 6, 7}}, triangles));
}

}  // namespace
