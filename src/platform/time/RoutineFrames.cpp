#include "platform/time/RoutineFrames.h"

#include <array>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define SR_ROUTINE_FRAMES_POISON 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SR_ROUTINE_FRAMES_POISON 1
#endif
#endif

#if defined(SR_ROUTINE_FRAMES_POISON)
#include <sanitizer/asan_interface.h>
#endif

namespace platform::routineFrames {

namespace {

// Under the address sanitizer a kept frame is poisoned but for its link, so
// that a routine used after its end is still caught.
void poison(void* frame, std::size_t bytes) noexcept;
void unpoison(void* frame, std::size_t bytes) noexcept;

constexpr std::size_t kStep = 64;
constexpr std::size_t kClasses = kLargest / kStep;

struct FreeFrame {
  FreeFrame* next;
};

std::array<FreeFrame*, kClasses> freeLists{};
std::size_t kept = 0;

/// The size class of a frame of `size` bytes, and the bytes a frame of that class has.
std::size_t classOf(std::size_t size) noexcept {
  return (size + kStep - 1) / kStep - 1;
}

}  // namespace

void* take(std::size_t size) {
  if (size == 0 || size > kLargest) {
    return ::operator new(size);
  }
  const std::size_t sizeClass = classOf(size);
  if (FreeFrame* frame = freeLists[sizeClass]) {
    freeLists[sizeClass] = frame->next;
    --kept;
    unpoison(frame, (sizeClass + 1) * kStep);
    return frame;
  }
  return ::operator new((sizeClass + 1) * kStep);
}

void give(void* frame, std::size_t size) noexcept {
  if (frame == nullptr) {
    return;
  }
  if (size == 0 || size > kLargest) {
    ::operator delete(frame);
    return;
  }
  const std::size_t sizeClass = classOf(size);
  auto* freed = ::new (frame) FreeFrame{freeLists[sizeClass]};
  freeLists[sizeClass] = freed;
  ++kept;
  poison(frame, (sizeClass + 1) * kStep);
}

namespace {

#if defined(SR_ROUTINE_FRAMES_POISON)
void poison(void* frame, std::size_t bytes) noexcept {
  ASAN_POISON_MEMORY_REGION(static_cast<char*>(frame) + sizeof(FreeFrame),
                            bytes - sizeof(FreeFrame));
}
void unpoison(void* frame, std::size_t bytes) noexcept {
  ASAN_UNPOISON_MEMORY_REGION(frame, bytes);
}
#else
void poison(void* /*frame*/, std::size_t /*bytes*/) noexcept {}
void unpoison(void* /*frame*/, std::size_t /*bytes*/) noexcept {}
#endif

}  // namespace

std::size_t keptCount() noexcept {
  return kept;
}

}  // namespace platform::routineFrames
