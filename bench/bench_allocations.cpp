// Heap allocations in the steady frames of a level: level 1 played with the
// fastest fire rate and three bullets a shot, from a second after the start until the level is done
// or failed, each frame with its draw list built as a window would (no GPU). Every allocation
// counts, the libraries' (Bullet, the C++ library) included: this program stands in for malloc
// itself.
//
// The level is played twice in one process, as a player plays on: the first
// run finds the pools empty that the second finds stocked.
// Figures: `allocations_per_frame` over the steady frames of the second run
// (the goal is 0), `first_run_allocations` in all the first run's steady
// frames, `frames_with_allocations`, `steady_frames` and `volleys`. With
// SR_ALLOC_TRACE=1 the stack of each counted allocation goes to standard error.

#include <benchmark/benchmark.h>
#include <execinfo.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "app/GameRuntime.h"
#include "game/squad/PlayerController.h"
#include "platform/core/Trace.h"
#include "platform/render/FrameBuilder.h"
#include "platform/render/SdfFont.h"

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
}

namespace {

bool counting = false;
bool tracingStacks = false;
bool inTrace = false;
std::uint64_t allocations = 0;

void counted() {
  if (!counting) {
    return;
  }
  ++allocations;
  if (tracingStacks && !inTrace) {
    inTrace = true;
    void* frames[32];
    const int depth = backtrace(frames, 32);
    constexpr std::string_view kRule = "-- allocation in a steady frame\n";
    (void)!write(STDERR_FILENO, kRule.data(), kRule.size());
    backtrace_symbols_fd(frames, depth, STDERR_FILENO);
    inTrace = false;
  }
}

}  // namespace

extern "C" {
void* malloc(std::size_t size) {
  counted();
  return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
  counted();
  return __libc_calloc(count, size);
}
void* realloc(void* p, std::size_t size) {
  counted();
  return __libc_realloc(p, size);
}
void* memalign(std::size_t alignment, std::size_t size) {
  counted();
  return __libc_memalign(alignment, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) {
  counted();
  return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
  counted();
  *out = __libc_memalign(alignment, size);
  return *out != nullptr ? 0 : ENOMEM;
}
}

namespace {

// Watches the run's events without keeping any of them.
class RunWatch final : public platform::TraceSink {
 public:
  void event(std::string_view name, std::span<const platform::TraceField> /*fields*/) override {
    if (name == "runStarted") {
      started = true;
    } else if (name == "levelDone" || name == "levelFailed") {
      ended = true;
    } else if (name == "volley") {
      ++volleys;
    }
  }
  bool started = false;
  bool ended = false;
  std::uint64_t volleys = 0;
};

void BM_SteadyFrameAllocations(benchmark::State& state) {
  tracingStacks = std::getenv("SR_ALLOC_TRACE") != nullptr;
  const std::filesystem::path data = std::filesystem::temp_directory_path() /
                                     ("squadrun-bench-alloc-" + std::to_string(::getpid()));
  app::Options options;
  options.dataDir = data.string();
  options.seed = 1;
  options.sets = {{"level", 1}};
  std::string error;
  const auto font = platform::SdfFont::load(platform::SdfFont::findLabelFont({}), error);
  if (font == nullptr) {
    state.SkipWithError(error.c_str());
    return;
  }
  constexpr double kFrame = 1.0 / 60.0;
  constexpr int kWarmFrames = 60;       // pools and buffers find their size
  constexpr int kLongestRun = 60 * 60;  // level 1 ends well before a minute
  std::uint64_t steadyFrames = 0;
  std::uint64_t framesWithAllocations = 0;
  std::uint64_t total = 0;
  std::uint64_t volleys = 0;
  std::uint64_t firstRunAllocations = 0;
  bool firstRun = true;
  for (auto _ : state) {
    if (!firstRun) {
      steadyFrames = framesWithAllocations = total = volleys = 0;
    }
    app::GameRuntime runtime(options, SR_SOURCE_DIR "/assets");
    if (!runtime.start()) {
      state.SkipWithError("the game scene does not load");
      return;
    }
    RunWatch watch;
    platform::setTraceSink(&watch);
    platform::FrameBuilder builder;
    builder.setFont(font.get());
    platform::FrameData frame;
    const platform::Screen& screen = runtime.input().screen();
    runtime.frame(kFrame);
    runtime.pressButton("StartButton");
    // The fastest the squad can fire: three bullets a member in every frame.
    if (game::PlayerController* squad = game::PlayerController::instance.get()) {
      squad->updateFireType(3);
      squad->upgradeFireRate(squad->fireRate);
    }
    for (int i = 0; i < kLongestRun && !watch.ended; ++i) {
      const bool steady = watch.started && i >= kWarmFrames;
      allocations = 0;
      counting = steady;
      runtime.frame(kFrame);
      builder.build(*runtime.scene(), screen, frame);
      counting = false;
      if (steady && !watch.ended) {
        ++steadyFrames;
        total += allocations;
        framesWithAllocations += allocations > 0 ? 1 : 0;
      }
    }
    volleys += watch.volleys;
    platform::setTraceSink(nullptr);
    if (firstRun) {
      firstRunAllocations = total;
      firstRun = false;
    }
  }
  state.counters["first_run_allocations"] = static_cast<double>(firstRunAllocations);
  state.counters["steady_frames"] = static_cast<double>(steadyFrames);
  state.counters["volleys"] = static_cast<double>(volleys);
  state.counters["frames_with_allocations"] = static_cast<double>(framesWithAllocations);
  state.counters["allocations_per_frame"] =
      steadyFrames > 0 ? static_cast<double>(total) / static_cast<double>(steadyFrames) : 0.0;
  std::error_code ignored;
  std::filesystem::remove_all(data, ignored);
}
BENCHMARK(BM_SteadyFrameAllocations)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
