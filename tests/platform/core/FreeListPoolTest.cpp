/*
 * Checks how a FreeListPool recycles memory: a size is rounded up to its class, a released block
 * of that class is kept, and the next request of the class gets it back. Requests above the
 * largest class bypass this and return to the heap. The tests count kept blocks exactly, so each
 * uses a pool of its own that nothing else allocates from.
 */
#include "platform/core/FreeListPool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

namespace {

using platform::FreeListPool;

bool aligned16(const void* p) {
  return reinterpret_cast<std::uintptr_t>(p) % 16 == 0;
}

// Each test keeps its own pool in static storage, as the shared one is kept:
// what a pool keeps is never given back to the heap, and stays reachable.

TEST(FreeListPool, AFreedBlockIsTheNextOneOfItsClassHandedOut) {
  static FreeListPool pool;
  // {asked, another size of the same class}, across the fine classes and the
  // four-a-doubling ones.
  const std::vector<std::pair<std::size_t, std::size_t>> cases = {
      {1, 16},      {17, 32},         {1000, 993},        {1025, 1280},           {1281, 1536},
      {3000, 3072}, {70'000, 65'537}, {300'000, 327'680}, {4'000'000, 3'670'017},
  };
  for (const auto& [asked, same] : cases) {
    SCOPED_TRACE(asked);
    void* first = pool.allocate(asked);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(aligned16(first));
    EXPECT_GE(FreeListPool::capacity(first), asked);
    EXPECT_EQ(FreeListPool::capacity(first), FreeListPool::roundUp(asked));
    // 1025 and 1280 both round to 1280, for instance, since classes lie 256 bytes apart between
    // 1024 and 2048.
    EXPECT_EQ(FreeListPool::roundUp(same), FreeListPool::roundUp(asked)) << "one class";
    // Counted anew in each round, because the last release of a round leaves a block behind in the
    // pool.
    const std::size_t kept = pool.keptBlocks();
    pool.release(first);
    EXPECT_EQ(pool.keptBlocks(), kept + 1);
    void* again = pool.allocate(same);
    EXPECT_EQ(again, first);
    EXPECT_EQ(pool.keptBlocks(), kept);
    pool.release(again);
  }
}

TEST(FreeListPool, AClassWastesAtMostAQuarterOfWhatIsAsked) {
  for (std::size_t asked = 1; asked <= FreeListPool::kLargestKept; asked += asked / 7 + 1) {
    const std::size_t held = FreeListPool::roundUp(asked);
    ASSERT_GE(held, asked);
    // The 15 covers small sizes, where classes are 16 bytes apart: 1 is held in 16. Further up the
    // quarter takes over: 1025 is held in 1280, which is 255 more, and a quarter of 1025 is 256.
    ASSERT_LE(held, asked + std::max<std::size_t>(15, asked / 4)) << asked;
  }
}

TEST(FreeListPool, BlocksAboveTheLargestClassGoBackToTheHeap) {
  static FreeListPool pool;
  const std::size_t huge = FreeListPool::kLargestKept + 1;
  void* block = pool.allocate(huge);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(FreeListPool::capacity(block), huge);
  static_cast<unsigned char*>(block)[huge - 1] = 1;
  pool.release(block);
  EXPECT_EQ(pool.keptBlocks(), 0u);
  pool.release(nullptr);  // does nothing
  EXPECT_EQ(FreeListPool::capacity(nullptr), 0u);
}

TEST(FreeListPool, StockedClassesAreHandedOutFromTheStock) {
  static FreeListPool pool;
  pool.stock(64, 3);
  EXPECT_EQ(pool.keptBlocks(), 4u * 3u) << "classes 16, 32, 48 and 64 bytes";
  EXPECT_EQ(pool.keptBytes(), (16u + 32u + 48u + 64u) * 3u);
  pool.stock(64, 3);
  EXPECT_EQ(pool.keptBlocks(), 4u * 3u) << "stocking again tops up, no more";
  void* block = pool.allocate(40);
  EXPECT_EQ(pool.keptBlocks(), 4u * 3u - 1u);
  // 40 rounds up to 48, so 480 - 48 = 432 bytes remain.
  EXPECT_EQ(pool.keptBytes(), (16u + 32u + 48u + 64u) * 3u - 48u) << "one of 48 bytes in use";
  pool.release(block);
}

TEST(FreeListPool, OneClassStockedTopsUpWhatIsKeptOfIt) {
  static FreeListPool pool;
  void* inUse = pool.allocate(100);  // class 112
  pool.stockClassOf(111, 5);
  EXPECT_EQ(pool.keptBlocks(), 5u) << "the block in use is not counted";
  // Adds a sixth block to the five stocked, so the next call finds more than it asks for.
  pool.release(inUse);
  pool.stockClassOf(100, 5);
  EXPECT_EQ(pool.keptBlocks(), 6u) << "already more than five kept: nothing made";
  std::vector<void*> taken;
  for (int i = 0; i < 6; ++i) {
    taken.push_back(pool.allocate(112));
  }
  EXPECT_EQ(pool.keptBlocks(), 0u) << "all six from the stock of that one class";
  for (void* block : taken) {
    EXPECT_EQ(FreeListPool::capacity(block), 112u);
    pool.release(block);
  }
  pool.stockClassOf(FreeListPool::kLargestKept + 1, 2);
  EXPECT_EQ(pool.keptBlocks(), 6u) << "a size the pool does not keep stocks nothing";
}

TEST(FreeListPool, ManyBlocksAtOnceStayApartAcrossThreads) {
  static FreeListPool pool;
  // SQLite may call from the thread that uses the store while the game's
  // thread runs Bullet: two threads at once must never share a block.
  auto churn = [](unsigned char mark) {
    std::vector<unsigned char*> blocks;
    for (int round = 0; round < 50; ++round) {
      for (std::size_t i = 0; i < 40; ++i) {
        const std::size_t size = 16 + (i * 97) % 5000;
        auto* block = static_cast<unsigned char*>(pool.allocate(size));
        ASSERT_NE(block, nullptr);
        std::memset(block, mark, size);
        blocks.push_back(block);
      }
      for (unsigned char* block : blocks) {
        // The capacity can exceed the size that was filled, but by no more than about a quarter,
        // so the byte at half of it lies within the marked part. For size 113 that is capacity 128
        // and index 63.
        const std::size_t size = FreeListPool::capacity(block);
        ASSERT_EQ(block[0], mark);
        ASSERT_EQ(block[size / 2 - 1], mark) << "no block overlaps another";
        pool.release(block);
      }
      blocks.clear();
    }
  };
  std::thread other(churn, static_cast<unsigned char>(0xA5));
  churn(0x5A);
  // The other thread must be done before the test returns: destroying a joinable std::thread ends
  // the process.
  other.join();
}

}  // namespace
