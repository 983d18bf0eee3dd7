#pragma once

// Counts every heap allocation of the program while `countingMalloc::on` is
// set, the libraries' (Bullet, the C++ library) included: the program that
// includes this header stands in for malloc itself. Include it in one source
// file of a benchmark program only.

#include <cerrno>
#include <cstdint>
#include <cstdlib>

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
}

namespace countingMalloc {
inline bool on = false;
inline std::uint64_t count = 0;
inline void counted() noexcept {
  if (on) {
    ++count;
  }
}
}  // namespace countingMalloc

extern "C" {
void* malloc(std::size_t size) {
  countingMalloc::counted();
  return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
  countingMalloc::counted();
  return __libc_calloc(count, size);
}
void* realloc(void* p, std::size_t size) {
  countingMalloc::counted();
  return __libc_realloc(p, size);
}
void* memalign(std::size_t alignment, std::size_t size) {
  countingMalloc::counted();
  return __libc_memalign(alignment, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) {
  countingMalloc::counted();
  return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
  countingMalloc::counted();
  *out = __libc_memalign(alignment, size);
  return *out != nullptr ? 0 : ENOMEM;
}
}
