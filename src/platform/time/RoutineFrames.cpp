/*
 * Hands out and takes back memory for frames: sizes of 1 to 2048 bytes go through the shared pool,
 * zero and larger sizes through the heap. A frame must be given back with the size it was taken
 * with.
 */
#include "platform/time/RoutineFrames.h"

#include <new>

#include "platform/core/FreeListPool.h"

namespace platform::routineFrames {

void* take(std::size_t size) {
  if (size == 0 || size > kLargest) {
    return ::operator new(size);
  }
  void* frame = FreeListPool::shared().allocate(size);
  if (frame == nullptr) {
    throw std::bad_alloc();
  }
  return frame;
}

void give(void* frame, std::size_t size) noexcept {
  if (frame == nullptr) {
    return;
  }
  if (size == 0 || size > kLargest) {
    ::operator delete(frame);
    return;
  }
  FreeListPool::shared().release(frame);
}

std::size_t keptCount() noexcept {
  return FreeListPool::shared().keptBlocks();
}

}  // namespace platform::routineFrames
