#pragma once

#include <cstddef>
#include <thread>

namespace app {

/// Memory for the windowed game's first frame, made ready on a spare core.
///
/// Between opening the window and showing the first frame, the GL driver
/// allocates many megabytes on the main thread (its context, the shadow map,
/// the font atlas, its compiled routines), and each new page of them faults
/// into the process on first touch, on the critical path. A StartHeap takes
/// `bytes` from the heap of the thread that makes it, has a second thread
/// touch every page and give the block back to the heap: the main thread's
/// later allocations then find those pages already in memory. The heap keeps
/// large blocks instead of mapping each on its own (the ceilings glibc's own
/// adaptive thresholds rise to), so that the driver's megabyte-sized ones
/// come from there too.
///
/// glibc's heap only; elsewhere a StartHeap does nothing.
class StartHeap {
 public:
  explicit StartHeap(std::size_t bytes);
  ~StartHeap();
  StartHeap(const StartHeap&) = delete;
  StartHeap& operator=(const StartHeap&) = delete;

  /// Waits until the block is back in the heap, every page touched.
  void ready();
  /// Once the first frame is on screen: what the start did not use of the
  /// heap goes back to the system.
  void giveBackUnused();

 private:
  std::thread toucher_;
};

}  // namespace app
