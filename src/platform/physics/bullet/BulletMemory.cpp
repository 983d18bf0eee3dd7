#include "platform/physics/bullet/BulletMemory.h"

#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <LinearMath/btAlignedAllocator.h>

#include "platform/core/FreeListPool.h"

namespace platform::physics_detail {

namespace {

// The small blocks start stocked, so that even the first pairs of a level to
// touch find them waiting: about a quarter of a megabyte.
constexpr std::size_t kStockedLargest = 512;
constexpr std::size_t kStock = 32;

// Every body in the world holds a broadphase proxy and about two nodes of its
// tree. A break's pieces are bodies that join the world in the step after the
// break, some five hundred in the air at once at a fresh squad's busiest.
constexpr std::size_t kBodiesAhead = 512;
constexpr std::size_t kTreeNodesPerBody = 2;

/// What Bullet asks its allocator for to hand out an object of `bytes` on 16
/// bytes: room to align it and to keep the address it was given.
constexpr std::size_t askedFor(std::size_t bytes) noexcept {
  return bytes + sizeof(void*) + 15;
}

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

void stockBodiesAhead() noexcept {
  FreeListPool::shared().stockClassOf(askedFor(sizeof(btDbvtProxy)), kBodiesAhead);
  FreeListPool::shared().stockClassOf(askedFor(sizeof(btDbvtNode)),
                                      kTreeNodesPerBody * kBodiesAhead);
}

}  // namespace platform::physics_detail
