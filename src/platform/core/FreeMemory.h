#pragma once

namespace platform {

/// Gives the heap's free pages back to the system, so that resident memory
/// follows what the game holds now rather than the busiest moment so far. The
/// scene manager calls it when a scene has gone and before the next one is
/// made: the old level's pieces, effects and lists were freed to the C
/// library, which would otherwise keep their pages for good. Blocks kept by
/// the free-list pool stay kept. Where the C library cannot (the browser's,
/// whose memory never shrinks), it does nothing.
void returnFreeMemory() noexcept;

}  // namespace platform
