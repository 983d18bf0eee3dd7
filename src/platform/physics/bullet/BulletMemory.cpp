#include "platform/physics/bullet/BulletMemory.h"

#include <LinearMath/btAlignedAllocator.h>

#include "platform/core/FreeListPool.h"

namespace platform::physics_detail {

namespace {

// The small blocks start stocked, so that even the first pairs of a level to
// touch find them waiting: about a quarter of a megabyte.
constexpr std::size_t kStockedLargest = 512;
constexpr std::size_t kStock = 32;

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
    btAlignedAllocSetCustom(&allocate, &release);
    return true;
  }();
  (void)installed;
}

}  // namespace platform::physics_detail
