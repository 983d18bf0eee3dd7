#pragma once

#include <cstddef>

namespace platform::routineFrames {

/// Where the frames of timed routines live: the process's free-list pool
/// (platform/core/FreeListPool), which keeps a frame freed when its routine
/// ends for the next block of its size, so that a block swelling at every hit
/// or a count-up at every payout starts its routine in the steady frame loop
/// without an allocation once one of its size has ended before. Frames above
/// kLargest bytes come from the heap as usual.
///
/// Under the address sanitizer kept frames are poisoned, so that a routine used
/// after its end is still caught.
inline constexpr std::size_t kLargest = 2048;

[[nodiscard]] void* take(std::size_t size);
void give(void* frame, std::size_t size) noexcept;

/// Blocks the pool keeps for reuse (frames and the other blocks it holds), for
/// tests and benchmarks.
[[nodiscard]] std::size_t keptCount() noexcept;

}  // namespace platform::routineFrames
