#include "platform/physics/bullet/BulletMemory.h"

#include <LinearMath/btAlignedAllocator.h>

#include <array>
#include <cstdint>
#include <cstdlib>

namespace platform::physics_detail {

namespace {

// Blocks up to kLargest bytes are kept by size class (kGrain bytes apart);
// larger ones, rare in Bullet (tables of a big world), go straight back.
constexpr std::size_t kGrain = 16;
constexpr std::size_t kLargest = 2048;
constexpr std::size_t kClasses = kLargest / kGrain;
// The small classes start stocked, so that even the first pairs of a level to
// touch find their blocks waiting: about a quarter of a megabyte.
constexpr std::size_t kStockedLargest = 512;
constexpr std::size_t kStock = 32;
// Each block starts with its class (0: not kept), padded to keep the caller's
// 16-byte alignment.
constexpr std::size_t kHeader = 16;

struct FreeBlock {
  FreeBlock* next;
};

std::array<FreeBlock*, kClasses + 1> freeLists{};

void* allocate(std::size_t size) {
  const std::size_t sizeClass = size <= kLargest ? (size + kGrain - 1) / kGrain : 0;
  void* block = nullptr;
  if (sizeClass != 0 && freeLists[sizeClass] != nullptr) {
    FreeBlock* reused = freeLists[sizeClass];
    freeLists[sizeClass] = reused->next;
    block = reused;
  } else {
    block = std::malloc(kHeader + (sizeClass != 0 ? sizeClass * kGrain : size));
    if (block == nullptr) {
      return nullptr;
    }
  }
  *static_cast<std::size_t*>(block) = sizeClass;
  return static_cast<unsigned char*>(block) + kHeader;
}

void release(void* memory) {
  if (memory == nullptr) {
    return;
  }
  void* block = static_cast<unsigned char*>(memory) - kHeader;
  const std::size_t sizeClass = *static_cast<std::size_t*>(block);
  if (sizeClass == 0 || sizeClass > kClasses) {
    std::free(block);
    return;
  }
  auto* freed = static_cast<FreeBlock*>(block);
  freed->next = freeLists[sizeClass];
  freeLists[sizeClass] = freed;
}

}  // namespace

void usePooledBulletMemory() noexcept {
  static const bool installed = [] {
    for (std::size_t sizeClass = 1; sizeClass <= kStockedLargest / kGrain; ++sizeClass) {
      for (std::size_t i = 0; i < kStock; ++i) {
        release(allocate(sizeClass * kGrain));
      }
    }
    btAlignedAllocSetCustom(&allocate, &release);
    return true;
  }();
  (void)installed;
}

}  // namespace platform::physics_detail
