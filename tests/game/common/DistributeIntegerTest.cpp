#include <gtest/gtest.h>

#include <vector>

#include "game/common/DistributeInteger.h"
#include "game/common/IndexUpdateEvent.h"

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
  EXPECT_EQ(parts(5, 0), (V{0}));
  EXPECT_EQ(parts(5, -2), (V{}));
  // A negative total rounds every part down: -7 / 3 = -2.33 gives -3 each.
  EXPECT_EQ(parts(-7, 3), (V{-3, -3, -3}));
}

TEST(IndexUpdateEvent, CallsListenersInTheOrderTheyWereAdded) {
  game::IndexUpdateEvent event;
  std::vector<std::pair<int, std::int32_t>> calls;
  event.addListener([&](std::int32_t i) { calls.emplace_back(1, i); });
  event.addListener([&](std::int32_t i) {
    calls.emplace_back(2, i);
    event.addListener([&](std::int32_t j) { calls.emplace_back(3, j); });
  });
  event.invoke(4);
  EXPECT_EQ(calls, (std::vector<std::pair<int, std::int32_t>>{{1, 4}, {2, 4}}));
  EXPECT_EQ(event.listenerCount(), 3u);
}

}  // namespace
