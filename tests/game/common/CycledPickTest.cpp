/*
 * Checks that cycledPick wraps an index around the list: with three items, 7 picks the one at 1
 * and -1 picks the last.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/common/CycledPick.h"

namespace {

TEST(CycledPick, IndexesPastTheEndStartAgainAndNegativeOnesStayInside) {
  const std::vector<int> list{10, 11, 12};
  for (const auto& [n, picked] :
       {std::pair{0, 10}, {2, 12}, {3, 10}, {7, 11}, {-1, 12}, {-3, 10}}) {
    ASSERT_NE(game::cycledPick(list, n), nullptr) << n;
    EXPECT_EQ(*game::cycledPick(list, n), picked) << n;
  }
  EXPECT_EQ(game::cycledPick(std::vector<int>{}, 4), nullptr) << "an empty list gives nothing";
}

}  // namespace
