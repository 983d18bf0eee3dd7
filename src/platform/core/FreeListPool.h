#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <new>

namespace platform {

/// Memory kept for reuse by size. The libraries under the game (Bullet, SQLite)
/// ask the heap for blocks and give them back all through play: a pair of
/// objects that starts to touch, a solver that grows its arrays, every flush of
/// the store. Routed through this pool, a block given back is the next one of
/// its size handed out, so that a steady game allocates nothing once its
/// working set has been through the pool once.
///
/// Sizes are kept in classes: 16 bytes apart up to 1 KiB, then four classes to
/// each doubling up to 4 MiB (a block wastes at most a fifth of itself).
/// Larger blocks come from the heap and go straight back to it. Blocks are
/// aligned to 16 bytes and remember their class, so giving one back needs no
/// size; a pool never returns what it keeps to the heap.
///
/// Safe from any thread: a short lock guards the lists (SQLite may call from
/// the thread that uses the store; the game calls from its one thread, so the
/// lock is never contended). Under the address sanitizer kept blocks are
/// poisoned, so that a use after free is still caught.
class FreeListPool {
 public:
  /// Largest block kept for reuse, in bytes.
  static constexpr std::size_t kLargestKept = std::size_t{4} << 20;

  constexpr FreeListPool() noexcept = default;
  FreeListPool(const FreeListPool&) = delete;
  FreeListPool& operator=(const FreeListPool&) = delete;

  /// The one pool of the process, shared by every library routed through it.
  /// Never destroyed: libraries free into it during exit.
  [[nodiscard]] static FreeListPool& shared() noexcept;

  /// A block of at least `bytes` bytes (0 counts as 1), or null when the heap
  /// is out of memory.
  [[nodiscard]] void* allocate(std::size_t bytes) noexcept;
  /// Gives back a block of this pool (null does nothing).
  void release(void* block) noexcept;
  /// The bytes the block can hold: its class's size, at least what was asked.
  [[nodiscard]] static std::size_t capacity(const void* block) noexcept;
  /// What allocating `bytes` really hands out (its class's size).
  [[nodiscard]] static std::size_t roundUp(std::size_t bytes) noexcept;

  /// Makes sure `count` blocks of every class up to `largest` bytes are kept,
  /// so that even the first uses of a run find their blocks waiting.
  void stock(std::size_t largest, std::size_t count) noexcept;
  /// Makes sure `count` blocks of the class that allocating `bytes` takes
  /// from are kept (nothing for a block larger than kLargestKept).
  void stockClassOf(std::size_t bytes, std::size_t count) noexcept;
  /// Blocks waiting for reuse, for tests and benchmarks.
  [[nodiscard]] std::size_t keptBlocks() const noexcept;
  /// Bytes of the blocks waiting for reuse (their classes' sizes), for
  /// tests and benchmarks.
  [[nodiscard]] std::size_t keptBytes() const noexcept;

 private:
  struct FreeBlock {
    FreeBlock* next;
  };
  static constexpr std::size_t kClassCount = 128;

  void stockClass(std::size_t sizeClass, std::size_t count) noexcept;
  void lock() const noexcept;
  void unlock() const noexcept;

  std::array<FreeBlock*, kClassCount> lists_{};
  std::array<std::size_t, kClassCount> counts_{};
  mutable std::atomic<bool> busy_{false};
};

/// A standard allocator over the shared pool, for containers that grow and
/// shrink during play (a body's list of colliders): what one world frees, the
/// next one's growth reuses.
template <class T>
struct FreeListAllocator {
  using value_type = T;

  FreeListAllocator() noexcept = default;
  template <class U>
  FreeListAllocator(const FreeListAllocator<U>& /*other*/) noexcept {}

  [[nodiscard]] T* allocate(std::size_t n) {
    void* block = FreeListPool::shared().allocate(n * sizeof(T));
    if (block == nullptr) {
      throw std::bad_alloc();
    }
    return static_cast<T*>(block);
  }
  void deallocate(T* p, std::size_t /*n*/) noexcept { FreeListPool::shared().release(p); }

  template <class U>
  friend bool operator==(const FreeListAllocator& /*a*/,
                         const FreeListAllocator<U>& /*b*/) noexcept {
    return true;
  }
};

/// Class-wide operator new and delete over the shared pool, for records that
/// come and go with scene objects.
struct FreeListAllocated {
  static void* operator new(std::size_t size) {
    void* block = FreeListPool::shared().allocate(size);
    if (block == nullptr) {
      throw std::bad_alloc();
    }
    return block;
  }
  static void operator delete(void* block) noexcept { FreeListPool::shared().release(block); }
};

}  // namespace platform
