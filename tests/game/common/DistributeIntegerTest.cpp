/*
 * Checks how IntegerParts splits a total into nearly equal whole parts, as many as a positive
 * divider says: 100 by 3 gives 34, 33 and 33.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/common/DistributeInteger.h"

namespace {

std::vector<std::int32_t> parts(std::int32_t total, std::int32_t divider) {
  std::vector<std::int32_t> out;
  for (std::int32_t part : game::IntegerParts(total, divider)) {
    out.push_back(part);
  }
  return out;
}

TEST(DistributeInteger, SplitsWithTheLargerPartsFirst) {
  using V = std::vector<std::int32_t>;
  EXPECT_EQ(parts(7, 3), (V{3, 2, 2}));
  EXPECT_EQ(parts(100, 3), (V{34, 33, 33}));
  EXPECT_EQ(parts(2, 3), (V{1, 1, 0}));
  EXPECT_EQ(parts(9, 3), (V{3, 3, 3}));
  EXPECT_EQ(parts(0, 3), (V{0, 0, 0}));
  // A divider of zero still yields one part, 0, while a negative one yields none.
  EXPECT_EQ(parts(5, 0), (V{0}));
  EXPECT_EQ(parts(5, -2), (V{}));
  // A negative total rounds every part down: -7 / 3 = -2.33 gives -3 each.
  EXPECT_EQ(parts(-7, 3), (V{-3, -3, -3}));
}

}  // namespace
