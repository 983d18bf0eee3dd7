// Cost of phase 5 with many timed routines and tweens: 10,000 routines that
// wait, 10,000 tweens that run, and both together, each on its own object. The
// "allocs/frame" counter counts every heap allocation made inside the measured
// frames; the steady frame must make none.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/core/Core.h"
#include "platform/time/FrameLoop.h"
#include "platform/time/RoutineSystem.h"
#include "platform/tween/TimedSystems.h"
#include "platform/tween/Tweens.h"

namespace {
std::atomic<std::uint64_t> allocations{0};
}  // namespace

// Counting replacements of the global allocation functions. GCC takes malloc and
// free inside replaced operators for a mismatch once they are inlined; they match.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size != 0 ? size : 1)) {
    return p;
  }
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

using namespace platform;

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kCount = 10000;

/// Owns a routine that waits in a loop and a tween that swings back and forth.
class Swinger : public Behaviour {
  SR_COMPONENT(Swinger, Behaviour)

 public:
  double pause = 1.0;
  float swing = 1.0f;
  int resumes = 0;

  Routine waitInLoop() {
    for (;;) {
      co_await wait(pause);
      ++resumes;
    }
  }
  void swingBack() {
    swing = -swing;
    tweenLocalPositionX(object(), swing, 0.5f + 0.25f * static_cast<float>(pause))
        .onComplete(*this, &Swinger::swingBack);
  }
};

struct Setup {
  bool routines;
  bool tweens;
  double pause;  // routine wait; long waits show the cost of waiting alone
};

void runTimed(benchmark::State& state, Setup setup) {
  Scene scene;
  installTimedSystems(scene);
  FrameLoop loop;
  std::vector<Swinger*> swingers;
  {
    Scene::Batch load(scene);
    for (int i = 0; i < kCount; ++i) {
      Object& object = scene.createObject("swinger");
      Swinger& swinger = object.addComponent<Swinger>();
      swinger.pause = setup.pause + 0.01 * (i % 50);  // spread the resumes over the frames
      swingers.push_back(&swinger);
    }
  }
  for (Swinger* swinger : swingers) {
    if (setup.routines) {
      startRoutine(*swinger, "waitInLoop", swinger->waitInLoop());
    }
    if (setup.tweens) {
      swinger->swingBack();
    }
  }
  for (int i = 0; i < 120; ++i) {  // reach the steady state: every list at its size
    loop.runFrame(scene, kFrame);
  }
  const std::uint64_t before = allocations.load();
  for (auto _ : state) {
    loop.runFrame(scene, kFrame);
  }
  const std::uint64_t made = allocations.load() - before;
  state.counters["allocs/frame"] =
      benchmark::Counter(static_cast<double>(made) / static_cast<double>(state.iterations()));
  state.counters["routines"] = static_cast<double>(RoutineSystem::of(scene).count());
  state.SetItemsProcessed(state.iterations() * kCount);
}

void BM_EmptyFrame(benchmark::State& state) {
  runTimed(state, {false, false, 1.0});
}
void BM_WaitingRoutines(benchmark::State& state) {
  runTimed(state, {true, false, 1e9});
}
void BM_CyclingRoutines(benchmark::State& state) {
  runTimed(state, {true, false, 0.5});
}
void BM_LiveTweens(benchmark::State& state) {
  runTimed(state, {false, true, 1.0});
}
void BM_RoutinesAndTweens(benchmark::State& state) {
  runTimed(state, {true, true, 0.5});
}

BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WaitingRoutines)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CyclingRoutines)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LiveTweens)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RoutinesAndTweens)->Unit(benchmark::kMicrosecond);

}  // namespace
