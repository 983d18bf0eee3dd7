#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>

#include "app/StartHeap.h"

#if defined(__GLIBC__)
#include <malloc.h>
#include <sys/resource.h>
#endif

namespace {

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
constexpr std::size_t kMiB = std::size_t{1} << 20;

/// The page faults this thread takes while it allocates `bytes` and writes
/// to each of their pages (through a volatile pointer, which the compiler
/// keeps, allocation and all).
long faultsFilling(std::size_t bytes) {
  rusage before{};
  getrusage(RUSAGE_THREAD, &before);
  auto* block = static_cast<volatile unsigned char*>(std::malloc(bytes));
  for (std::size_t at = 0; at < bytes; at += 4096) {
    block[at] = 1;
  }
  rusage after{};
  getrusage(RUSAGE_THREAD, &after);
  std::free(const_cast<unsigned char*>(block));
  return after.ru_minflt - before.ru_minflt;
}
#endif

TEST(StartHeap, MegabytesAllocatedAfterItComeWithoutPageFaults) {
#if !defined(__GLIBC__) || defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "glibc's own heap only";
#else
  // 4 MiB is 1024 pages: each faults in on first touch, as in memory the heap
  // has given back to the system.
  malloc_trim(0);
  EXPECT_GT(faultsFilling(4 * kMiB), 512) << "a block of pages the process does not hold";
  app::StartHeap heap(8 * kMiB);
  heap.ready();
  EXPECT_LT(faultsFilling(4 * kMiB), 64) << "the pages were touched on the other thread";
  EXPECT_LT(faultsFilling(4 * kMiB), 64) << "and stay with the heap when freed";
  heap.giveBackUnused();
#endif
}

}  // namespace
