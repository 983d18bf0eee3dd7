#include "app/StartHeap.h"

#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#include <unistd.h>
#endif

namespace app {

namespace {

#if defined(__GLIBC__)
// glibc's adaptive thresholds rise to these (64-bit): blocks below the first
// come from the heap, and the heap keeps up to the second free at its top.
constexpr int kLargestHeapBlock = 32 << 20;
constexpr int kKeptFreeTop = 64 << 20;
#endif

}  // namespace

StartHeap::StartHeap([[maybe_unused]] std::size_t bytes) {
#if defined(__GLIBC__)
  if (bytes == 0 || bytes >= static_cast<std::size_t>(kLargestHeapBlock)) {
    return;
  }
  mallopt(M_MMAP_THRESHOLD, kLargestHeapBlock);
  mallopt(M_TRIM_THRESHOLD, kKeptFreeTop);
  // Taken here, so that it is this thread's heap that keeps the pages.
  auto* block = static_cast<volatile unsigned char*>(std::malloc(bytes));
  if (block == nullptr) {
    return;
  }
  const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  toucher_ = std::thread([block, bytes, page] {
    for (std::size_t at = 0; at < bytes; at += page) {
      block[at] = 0;
    }
    std::free(const_cast<unsigned char*>(block));
  });
#endif
}

StartHeap::~StartHeap() {
  ready();
}

void StartHeap::ready() {
  if (toucher_.joinable()) {
    toucher_.join();
  }
}

void StartHeap::giveBackUnused() {
  ready();
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

}  // namespace app
