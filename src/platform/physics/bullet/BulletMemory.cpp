#include "platform/physics/bullet/BulletMemory.h"

#include <LinearMath/btAlignedAllocator.h>

#include "platform/core/FreeListPool.h"

namespace platform::physics_detail {

namespace {

// The small blocks start stocked, so that even the first pairs of a level to
// touch find them waiting: about a quarter of a megabyte.
constexpr std::size_t kStockedLargest = 512;
constexpr std::size_t kStock = 32;
// The broadphase's entry of every body (its proxy and tree node, under 128
// bytes each) many times over: the pieces of several breaks enter the world
// together, more at once than any earlier moment of play may have left.
constexpr std::size_t kEntriesLargest = 128;
constexpr std::size_t kEntries = 512;

void* allocate(std::size_t size) {
  return FreeListPool::shared().allocate(size);
}

void release(void* memory) {
  FreeListPool::shared().release(memory);
}

}  // namespace

void usePooledBulletMemory() noexcept {
  static const bool installed = [] {
    FreeListPool::shared().stock(kStockedLargest, kStock);
    FreeListPool::shared().stock(kEntriesLargest, kEntries);
    btAlignedAllocSetCustom(&allocate, &release);
    return true;
  }();
  (void)installed;
}

}  // namespace platform::physics_detail
