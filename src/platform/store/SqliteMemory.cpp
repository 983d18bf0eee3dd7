#include "platform/store/SqliteMemory.h"

#include <sqlite3.h>

#include <cstring>

#include "platform/core/FreeListPool.h"

namespace platform::store_detail {

namespace {

// SQLite's memory methods over the process's free-list pool: SQLite wants
// blocks aligned to 8 bytes and asks each one's size back.

void* allocate(int bytes) {
  return FreeListPool::shared().allocate(bytes > 0 ? static_cast<std::size_t>(bytes) : 1);
}

void release(void* memory) {
  FreeListPool::shared().release(memory);
}

int sizeOf(void* memory) {
  return static_cast<int>(FreeListPool::capacity(memory));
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
  return static_cast<int>(FreeListPool::roundUp(bytes > 0 ? static_cast<std::size_t>(bytes) : 1));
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
