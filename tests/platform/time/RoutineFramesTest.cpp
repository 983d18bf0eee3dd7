/*
 * Checks how frame memory is reused: a block given back serves the next request of its size class,
 * while one above kLargest is not kept.
 */
#include <gtest/gtest.h>

#include "platform/time/RoutineFrames.h"

namespace {

using namespace platform;

TEST(RoutineFrames, AnEndedFrameServesTheNextOfItsSizeAndLargeOnesGoBackToTheHeap) {
  const std::size_t keptBefore = routineFrames::keptCount();
  void* first = routineFrames::take(200);
  routineFrames::give(first, 200);
  EXPECT_EQ(routineFrames::keptCount(), keptBefore + 1);
  void* other = routineFrames::take(100);
  EXPECT_NE(other, first) << "another size keeps its own frames";
  // 193 and 200 fall into one size class and 100 into another, so this gets the block that the
  // 200-byte request gave back.
  void* again = routineFrames::take(193);
  EXPECT_EQ(again, first) << "the same size class: the kept frame comes back";
  EXPECT_EQ(routineFrames::keptCount(), keptBefore);
  static_cast<char*>(again)[192] = 1;  // the whole size asked for is usable

  void* large = routineFrames::take(routineFrames::kLargest + 1);
  routineFrames::give(large, routineFrames::kLargest + 1);
  EXPECT_EQ(routineFrames::keptCount(), keptBefore) << "not kept";
  routineFrames::give(again, 193);
  routineFrames::give(other, 100);
}

}  // namespace
