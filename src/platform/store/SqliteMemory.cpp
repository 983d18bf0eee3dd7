#include "platform/store/SqliteMemory.h"

#include <sqlite3.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace platform::store_detail {

namespace {

// Blocks up to kLargest bytes are kept by size class (kGrain bytes apart);
// larger ones (rare: a big read buffer) go straight back.
constexpr std::size_t kGrain = 16;
constexpr std::size_t kLargest = 8192;
constexpr std::size_t kClasses = kLargest / kGrain;
// Each block starts with its class (0: not kept) and the size asked for, padded
// to keep the 8-byte alignment SQLite needs (16 for good measure).
constexpr std::size_t kHeader = 16;

struct FreeBlock {
  FreeBlock* next;
};

// SQLite may allocate on any thread that uses it; the store is used on one
// at a time, so the lock is never contended.
std::mutex mutex;
std::array<FreeBlock*, kClasses + 1> freeLists{};

std::size_t classOf(std::size_t size) {
  return size <= kLargest ? (size + kGrain - 1) / kGrain : 0;
}

void* allocate(int bytes) {
  const auto size = static_cast<std::size_t>(bytes > 0 ? bytes : 1);
  const std::size_t sizeClass = classOf(size);
  void* block = nullptr;
  {
    const std::lock_guard lock(mutex);
    if (sizeClass != 0 && freeLists[sizeClass] != nullptr) {
      FreeBlock* reused = freeLists[sizeClass];
      freeLists[sizeClass] = reused->next;
      block = reused;
    }
  }
  if (block == nullptr) {
    block = std::malloc(kHeader + (sizeClass != 0 ? sizeClass * kGrain : size));
    if (block == nullptr) {
      return nullptr;
    }
  }
  auto* header = static_cast<std::uint32_t*>(block);
  header[0] = static_cast<std::uint32_t>(sizeClass);
  header[1] = static_cast<std::uint32_t>(sizeClass != 0 ? sizeClass * kGrain : size);
  return static_cast<unsigned char*>(block) + kHeader;
}

void release(void* memory) {
  if (memory == nullptr) {
    return;
  }
  void* block = static_cast<unsigned char*>(memory) - kHeader;
  const std::uint32_t sizeClass = *static_cast<std::uint32_t*>(block);
  if (sizeClass == 0 || sizeClass > kClasses) {
    std::free(block);
    return;
  }
  auto* freed = static_cast<FreeBlock*>(block);
  const std::lock_guard lock(mutex);
  freed->next = freeLists[sizeClass];
  freeLists[sizeClass] = freed;
}

int sizeOf(void* memory) {
  if (memory == nullptr) {
    return 0;
  }
  const auto* header =
      reinterpret_cast<const std::uint32_t*>(static_cast<unsigned char*>(memory) - kHeader);
  return static_cast<int>(header[1]);
}

void* reallocate(void* memory, int bytes) {
  if (memory == nullptr) {
    return allocate(bytes);
  }
  const int had = sizeOf(memory);
  if (bytes <= had) {
    return memory;  // the block already has room
  }
  void* grown = allocate(bytes);
  if (grown != nullptr) {
    std::memcpy(grown, memory, static_cast<std::size_t>(had));
    release(memory);
  }
  return grown;
}

int roundUp(int bytes) {
  const auto size = static_cast<std::size_t>(bytes > 0 ? bytes : 1);
  const std::size_t sizeClass = classOf(size);
  return sizeClass != 0 ? static_cast<int>(sizeClass * kGrain) : bytes;
}

int start(void* /*unused*/) {
  return SQLITE_OK;
}
void stop(void* /*unused*/) {}

}  // namespace

void usePooledSqliteMemory() noexcept {
  static const bool installed = [] {
    static const sqlite3_mem_methods methods = {&allocate, &release, &reallocate, &sizeOf,
                                                &roundUp,  &start,   &stop,       nullptr};
    return sqlite3_config(SQLITE_CONFIG_MALLOC, &methods) == SQLITE_OK;
  }();
  (void)installed;
}

}  // namespace platform::store_detail
