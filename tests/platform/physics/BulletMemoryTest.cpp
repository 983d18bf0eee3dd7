/*
 * Checks btAlignedAlloc and btAlignedFree once usePooledBulletMemory has been called: a freed
 * block is reused, and live blocks are aligned and apart.
 */
#include <gtest/gtest.h>

#include <LinearMath/btAlignedAllocator.h>

#include <cstdint>
#include <vector>

#include "platform/physics/bullet/BulletMemory.h"

namespace {

using platform::physics_detail::usePooledBulletMemory;

bool aligned16(const void* p) {
  return reinterpret_cast<std::uintptr_t>(p) % 16 == 0;
}

TEST(BulletMemory, AFreedBlockIsTheNextOneOfItsSizeHandedOut) {
  usePooledBulletMemory();
  for (const std::size_t size : {8u, 100u, 767u, 2000u}) {
    SCOPED_TRACE(size);
    void* first = btAlignedAlloc(size, 16);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(aligned16(first));
    btAlignedFree(first);
    // One byte less, such as 99 after 100 or 766 after 767, must still fall into the class of the
    // block just freed.
    void* again = btAlignedAlloc(size - 1, 16);  // the same class
    EXPECT_EQ(again, first);
    btAlignedFree(again);
  }
}

TEST(BulletMemory, LargeBlocksAndManyAtOnceStayUsableAndApart) {
  usePooledBulletMemory();
  std::vector<unsigned char*> blocks;
  for (std::size_t i = 0; i < 200; ++i) {
    // Sizes grow by 37 from 16 up to 5011 at i = 135, then wrap round to 48 at i = 136.
    const std::size_t size = 16 + (i * 37) % 5000;  // some beyond the kept sizes
    auto* block = static_cast<unsigned char*>(btAlignedAlloc(size, 16));
    ASSERT_NE(block, nullptr);
    EXPECT_TRUE(aligned16(block));
    block[0] = static_cast<unsigned char>(i);
    // Writing the far end would spoil the first byte of a block that began inside this one.
    block[size - 1] = static_cast<unsigned char>(i);
    blocks.push_back(block);
  }
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    EXPECT_EQ(blocks[i][0], static_cast<unsigned char>(i)) << "no block overlaps another";
    btAlignedFree(blocks[i]);
  }
}

}  // namespace
