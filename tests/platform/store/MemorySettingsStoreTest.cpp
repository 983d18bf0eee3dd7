/*
 * Checks the settings store that plays its disk in memory. A value set is seen by reads at once,
 * but reaches durable() only through a flush that succeeds. Building a second store from the first
 * one's durable() plays a restart, and failFlushes plays a disk that refuses.
 */
#include <gtest/gtest.h>

#include "platform/store/MemorySettingsStore.h"

using namespace platform;

namespace {

TEST(MemorySettingsStore, WritesAreVisibleAtOnceAndDurableOnlyAfterAFlush) {
  MemorySettingsStore store;
  EXPECT_FALSE(store.hasKey("level"));
  EXPECT_EQ(store.getInt("level", 7), 7) << "a missing key gives the fallback";

  store.setInt("level", 1);
  // Zero is a stored value, not an absence: Money must appear as 0 in durable() after the flush.
  store.setInt("Money", 0);
  EXPECT_TRUE(store.hasKey("level"));
  EXPECT_FALSE(store.hasKey("Level")) << "keys are case-sensitive";
  EXPECT_EQ(store.getInt("level", 7), 1);
  EXPECT_EQ(store.unflushedCount(), 2u);
  EXPECT_TRUE(store.durable().empty());

  store.setInt("level", 6);
  EXPECT_EQ(store.unflushedCount(), 2u) << "a key written twice is one pending write";
  ASSERT_TRUE(store.flush());
  EXPECT_EQ(store.unflushedCount(), 0u);
  EXPECT_EQ(store.durable(), (MemorySettingsStore::Values{{"Money", 0}, {"level", 6}}));

  store.setInt("Gem", 3);
  // Built from the durable values only, so the pending Gem cannot come along.
  const MemorySettingsStore restarted(store.durable());
  EXPECT_EQ(restarted.getInt("level"), 6);
  EXPECT_FALSE(restarted.hasKey("Gem")) << "a write that was never flushed is gone after a restart";
  EXPECT_EQ(restarted.unflushedCount(), 0u);
}

TEST(MemorySettingsStore, AFailedFlushKeepsTheValuesAndTheNextFlushWritesThemAll) {
  std::vector<std::string> messages;
  // The starting values count as already durable, which is why level is in the final comparison
  // without being set here.
  MemorySettingsStore store({{"level", 4}},
                            [&messages](const std::string& m) { messages.push_back(m); });
  store.setInt("Money", 120);
  store.failFlushes(true);
  EXPECT_FALSE(store.flush());
  EXPECT_EQ(messages.size(), 1u);
  EXPECT_EQ(store.getInt("Money"), 120) << "reads still see the value";
  EXPECT_FALSE(store.durable().contains("Money"));

  store.setInt("Gem", 2);
  // Only the switch changes; Money is not set again, so it must have stayed pending through the
  // failed flush.
  store.failFlushes(false);
  EXPECT_TRUE(store.flush());
  EXPECT_EQ(store.durable(),
            (MemorySettingsStore::Values{{"Gem", 2}, {"Money", 120}, {"level", 4}}));
  EXPECT_EQ(messages.size(), 1u);
}

TEST(MemorySettingsStore, ListsEntriesSortedByKey) {
  MemorySettingsStore store({{"level", 2}});
  store.setInt("Money", 5);
  store.setInt("Gem", -1);
  // Byte order puts capitals before small letters, so level comes last although it was there
  // first.
  const std::vector<std::pair<std::string, std::int32_t>> expected = {
      {"Gem", -1}, {"Money", 5}, {"level", 2}};
  EXPECT_EQ(store.entries(), expected);
  EXPECT_TRUE(MemorySettingsStore().flush()) << "nothing to write is a flush that succeeds";
}

}  // namespace
