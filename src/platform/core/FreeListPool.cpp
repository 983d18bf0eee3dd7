/*
 * Hands out 16-byte-aligned blocks and keeps those given back in one singly linked list per size
 * class. A request is rounded up to its class, taken from that class's list if one waits there,
 * and otherwise made on the heap. A header just before the caller's part records class and size,
 * so release and capacity work from the pointer alone. A short spin lock guards the lists and
 * their counts; heap calls are made outside it.
 */
#include "platform/core/FreeListPool.h"

#include <bit>
#include <cstdint>
#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#define SR_FREE_LIST_POISON 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SR_FREE_LIST_POISON 1
#endif
#endif

#if defined(SR_FREE_LIST_POISON)
#include <sanitizer/asan_interface.h>
#endif

namespace platform {

namespace {

// Classes 1 to 64 are 16 bytes apart (16 to 1024 bytes); each doubling above
// 1 KiB has four (1280, 1536, 1792, 2048, 2560, ...). Class 0 is a block the
// pool does not keep.
constexpr std::size_t kGrain = 16;
constexpr std::size_t kFineLargest = 1024;
constexpr std::size_t kFineClasses = kFineLargest / kGrain;
constexpr unsigned kFineBits = 10;  // kFineLargest is 2^10
constexpr std::size_t kStepsPerDoubling = 4;

// Each block starts with its class and its size, and keeps the caller's
// 16-byte alignment; while kept, the first word links it into its list.
struct Header {
  // Lost while the block is kept, because the list link is written over it; `bytes` lies beyond
  // the link and survives.
  std::uint64_t sizeClass;
  std::uint64_t bytes;
};
static_assert(sizeof(Header) == 16);

// Initialized at compile time, so constructors of other statics can already allocate from it.
constinit FreeListPool sharedPool;

// The header and the caller's part both start on 16 bytes, also where the C
// library's own blocks keep only 8 (the browser build's).
Header* newBlock(std::size_t held) noexcept {
  if (held > SIZE_MAX - sizeof(Header) - 15) {
    return nullptr;  // no block that large, rather than a wrapped small one
  }
  // aligned_alloc expects a multiple of the alignment, and blocks above kLargestKept arrive
  // unrounded: 5000001 bytes plus the header become 5000032.
  const std::size_t total = (sizeof(Header) + held + 15) / 16 * 16;
  return static_cast<Header*>(std::aligned_alloc(16, total));
}

std::size_t classOf(std::size_t bytes) noexcept {
  if (bytes <= kFineLargest) {
    return (bytes + kGrain - 1) / kGrain;
  }
  if (bytes > FreeListPool::kLargestKept) {
    return 0;
  }
  // 2^power < bytes <= 2^(power + 1), power >= 10.
  const auto power = static_cast<unsigned>(std::bit_width(bytes - 1) - 1);
  const std::size_t step = std::size_t{1} << (power - 2);
  // For 1300 bytes, power is 10 and step 256, so part is (276 + 255) / 256 = 2 and the class 64 +
  // 0 + 2 = 66.
  const std::size_t part = (bytes - (std::size_t{1} << power) + step - 1) / step;  // 1 to 4
  return kFineClasses + (power - kFineBits) * kStepsPerDoubling + part;
}

// Inverse of classOf, giving the largest size in the class: 66 has above = 1, so power 10 and part
// 2, which is 1024 + 2 * 256 = 1536.
std::size_t bytesOf(std::size_t sizeClass) noexcept {
  if (sizeClass <= kFineClasses) {
    return sizeClass * kGrain;
  }
  const std::size_t above = sizeClass - kFineClasses - 1;
  const unsigned power = kFineBits + static_cast<unsigned>(above / kStepsPerDoubling);
  const std::size_t part = above % kStepsPerDoubling + 1;
  return (std::size_t{1} << power) + part * (std::size_t{1} << (power - 2));
}

Header* headerOf(const void* block) noexcept {
  return reinterpret_cast<Header*>(static_cast<unsigned char*>(const_cast<void*>(block)) -
                                   sizeof(Header));
}

void* userPart(Header* header) noexcept {
  return reinterpret_cast<unsigned char*>(header) + sizeof(Header);
}

#if defined(SR_FREE_LIST_POISON)
// Covers the caller's part only; the header must stay readable for the link and the size.
void poison(Header* header) noexcept {
  ASAN_POISON_MEMORY_REGION(userPart(header), header->bytes);
}
void unpoison(Header* header) noexcept {
  ASAN_UNPOISON_MEMORY_REGION(userPart(header), header->bytes);
}
#else
void poison(Header* /*header*/) noexcept {}
void unpoison(Header* /*header*/) noexcept {}
#endif

}  // namespace

FreeListPool& FreeListPool::shared() noexcept {
  return sharedPool;
}

void FreeListPool::lock() const noexcept {
  // Spins until the previous value was false. The lock does not nest: a thread that takes it twice
  // waits forever.
  while (busy_.exchange(true, std::memory_order_acquire)) {
  }
}

void FreeListPool::unlock() const noexcept {
  busy_.store(false, std::memory_order_release);
}

void* FreeListPool::allocate(std::size_t bytes) noexcept {
  // Zero would otherwise fall in class 0 and bypass the lists.
  bytes = bytes > 0 ? bytes : 1;
  const std::size_t sizeClass = classOf(bytes);
  if (sizeClass != 0) {
    lock();
    FreeBlock* kept = lists_[sizeClass];
    if (kept != nullptr) {
      lists_[sizeClass] = kept->next;
      --counts_[sizeClass];
    }
    unlock();
    if (kept != nullptr) {
      auto* header = reinterpret_cast<Header*>(kept);
      header->sizeClass = sizeClass;  // the link overwrote it
      unpoison(header);
      return userPart(header);
    }
  }
  const std::size_t held = sizeClass != 0 ? bytesOf(sizeClass) : bytes;
  auto* header = newBlock(held);
  if (header == nullptr) {
    return nullptr;
  }
  header->sizeClass = sizeClass;
  header->bytes = held;
  return userPart(header);
}

void FreeListPool::release(void* block) noexcept {
  if (block == nullptr) {
    return;
  }
  Header* header = headerOf(block);
  // Must be read before the link is written, which overwrites it.
  const auto sizeClass = static_cast<std::size_t>(header->sizeClass);
  if (sizeClass == 0 || sizeClass >= kClassCount) {
    std::free(header);
    return;
  }
  // Done before the block is listed: afterwards another thread could take it, and late poisoning
  // would hit memory in use.
  poison(header);
  auto* freed = reinterpret_cast<FreeBlock*>(header);
  lock();
  freed->next = lists_[sizeClass];
  lists_[sizeClass] = freed;
  ++counts_[sizeClass];
  unlock();
}

std::size_t FreeListPool::capacity(const void* block) noexcept {
  return block != nullptr ? static_cast<std::size_t>(headerOf(block)->bytes) : 0;
}

std::size_t FreeListPool::roundUp(std::size_t bytes) noexcept {
  bytes = bytes > 0 ? bytes : 1;
  const std::size_t sizeClass = classOf(bytes);
  return sizeClass != 0 ? bytesOf(sizeClass) : bytes;
}

void FreeListPool::stock(std::size_t largest, std::size_t count) noexcept {
  // The kLargestKept bound ends the loop at class 112 (4 MiB); allocate never draws from the
  // classes above it.
  for (std::size_t sizeClass = 1; sizeClass < kClassCount && bytesOf(sizeClass) <= largest &&
                                  bytesOf(sizeClass) <= kLargestKept;
       ++sizeClass) {
    stockClass(sizeClass, count);
  }
}

void FreeListPool::stockClassOf(std::size_t bytes, std::size_t count) noexcept {
  const std::size_t sizeClass = classOf(bytes > 0 ? bytes : 1);
  if (sizeClass != 0) {
    stockClass(sizeClass, count);
  }
}

void FreeListPool::stockClass(std::size_t sizeClass, std::size_t count) noexcept {
  lock();
  const std::size_t have = counts_[sizeClass];
  unlock();
  // Makes only the shortfall: with 3 kept and a count of 8, five blocks. If the heap runs out,
  // those already made stay kept.
  for (std::size_t i = have; i < count; ++i) {
    auto* header = newBlock(bytesOf(sizeClass));
    if (header == nullptr) {
      return;
    }
    header->sizeClass = sizeClass;
    header->bytes = bytesOf(sizeClass);
    // Release lists, counts and poisons the new block. It takes the lock itself, so the lock must
    // not be held here.
    release(userPart(header));
  }
}

std::size_t FreeListPool::keptBlocks() const noexcept {
  lock();
  std::size_t kept = 0;
  for (const std::size_t count : counts_) {
    kept += count;
  }
  unlock();
  return kept;
}

std::size_t FreeListPool::keptBytes() const noexcept {
  lock();
  std::size_t kept = 0;
  for (std::size_t sizeClass = 1; sizeClass < kClassCount; ++sizeClass) {
    kept += counts_[sizeClass] * bytesOf(sizeClass);
  }
  unlock();
  return kept;
}

}  // namespace platform
