// Heap allocations in the steady frames of whole levels: every level in
// assets/resources/Levels played by the autoplay bot (it steers, so the squad
// lives to the finish line) with the fastest fire rate and three bullets a
// shot, from a second after the start until the level is done or failed, each
// frame with its draw list built as a window would (no GPU). Every allocation
// counts, the libraries' (Bullet, the C++ library) included: this program
// stands in for malloc itself.
//
// Each level is played twice in one process from the same fresh save, as a
// player plays a level again: the first run finds the pools empty that the
// second finds stocked, and the second meets no busier moment than the first
// (a new peak of pieces at once, say) that would grow them. Figures, over the
// steady frames of the second run: `allocations_per_frame` (the goal is 0),
// `frames_with_allocations`, `steady_frames`, `volleys`; breaking a block into
// pieces is the one allowed exception and is counted apart, as `breaks` and
// `allocations_per_break`. `first_run_allocations` counts all the first run's
// steady frames, `first_run_frame_allocations` those with the breaks left out
// (what filling the pools costs, once a process). With SR_ALLOC_TRACE=1 the
// stack of each counted allocation of the second run (breaks left out) goes
// to standard error; with SR_ALLOC_TRACE=first, the first run's.

#include <benchmark/benchmark.h>
#include <execinfo.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "app/GameApp.h"
#include "app/LevelPlay.h"
#include "game/flow/GameManager.h"
#include "game/squad/PlayerController.h"
#include "platform/core/Trace.h"
#include "platform/fx/MeshFracture.h"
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
std::uint64_t breakAllocations = 0;

void counted() {
  if (!counting) {
    return;
  }
  if (platform::MeshFracture::fracturing()) {
    ++breakAllocations;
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
      running = true;
      ++tries;
    } else if (name == "levelDone" || name == "levelFailed") {
      running = false;
      won = name == "levelDone";
    } else if (name == "volley") {
      ++volleys;
    }
  }
  bool running = false;  ///< from the start of a try to its end
  bool won = false;
  std::uint64_t tries = 0;
  std::uint64_t volleys = 0;
};

void BM_SteadyFrameAllocations(benchmark::State& state, std::int32_t templateNumber) {
  const char* traceWanted = std::getenv("SR_ALLOC_TRACE");
  const bool traceStacks = traceWanted != nullptr;
  const bool traceFirst = traceStacks && std::string_view(traceWanted) == "first";
  const std::filesystem::path data = std::filesystem::temp_directory_path() /
                                     ("squadrun-bench-alloc-" + std::to_string(::getpid()));
  app::Options options;
  options.command = app::Options::Command::Sim;
  options.dataDir = data.string();
  options.seed = 1;
  options.autoplay = true;
  const std::int32_t level = app::firstLevelOf(templateNumber);
  std::string error;
  const auto font = platform::SdfFont::load(platform::SdfFont::findLabelFont({}), error);
  if (font == nullptr) {
    state.SkipWithError(error.c_str());
    return;
  }
  constexpr double kFrame = 1.0 / 60.0;
  constexpr int kWarmFrames = 60;           // pools and buffers find their size
  constexpr int kLongestRun = 5 * 60 * 60;  // past the longest level and a retry
  std::uint64_t steadyFrames = 0;
  std::uint64_t framesWithAllocations = 0;
  std::uint64_t total = 0;
  std::uint64_t volleys = 0;
  std::uint64_t breaks = 0;
  std::uint64_t breakTotal = 0;
  std::uint64_t firstRunAllocations = 0;
  std::uint64_t firstRunFrameAllocations = 0;
  bool firstRun = true;
  bool won = false;
  std::uint64_t tries = 0;
  // One draw list for both runs, as the window's renderer keeps one for the
  // program's life.
  platform::FrameBuilder builder;
  builder.setFont(font.get());
  platform::FrameData frame;
  for (auto _ : state) {
    if (!firstRun) {
      steadyFrames = framesWithAllocations = total = volleys = breaks = breakTotal = 0;
    }
    tracingStacks = traceStacks && firstRun == traceFirst;
    // Both runs start from the same fresh save at the level, so that the
    // second is the first played again: what it allocates is what its frames
    // allocate, not the growth to a new peak (the first run's money would buy
    // the second a stronger squad, more breaks and more pieces at once).
    std::error_code fresh;
    std::filesystem::remove_all(data, fresh);
    options.sets = {{"level", level}};
    app::GameApp game(options, nullptr, SR_SOURCE_DIR "/assets");
    if (!game.init()) {
      state.SkipWithError("the game scene does not load");
      return;
    }
    RunWatch watch;
    platform::setTraceSink(&watch);
    const platform::Screen& screen = game.runtime().input().screen();
    bool armed = false;
    int steadyFrom = 0;
    // Tries until the bot wins, as a player retries a level it lost: each
    // try counts from a second after its start to its end.
    for (int i = 0; i < kLongestRun && !watch.won; ++i) {
      // The fastest the squad can fire: three bullets a member in every frame,
      // as the twentieth fire-rate upgrade gives. The rate is one frame, not
      // zero, which fires as often and which the bot reads as a squad that
      // shoots (it plans no shots for a squad whose rate is zero).
      if (watch.running && !armed) {
        if (game::PlayerController* squad = game::PlayerController::instance.get()) {
          squad->updateFireType(3);
          squad->upgradeFireRate(squad->fireRate - static_cast<float>(kFrame));
        }
        armed = true;
        steadyFrom = i + kWarmFrames;
      } else if (!watch.running) {
        armed = false;  // between a lost try and the retry's start
      }
      const bool steady = armed && i >= steadyFrom;
      allocations = 0;
      breakAllocations = 0;
      const std::uint64_t breaksBefore = platform::MeshFracture::fractureCount();
      counting = steady;
      game.frame(kFrame);
      builder.build(*game.runtime().scene(), screen, frame);
      counting = false;
      if (steady && watch.running) {
        ++steadyFrames;
        total += allocations;
        framesWithAllocations += allocations > 0 ? 1 : 0;
        breaks += platform::MeshFracture::fractureCount() - breaksBefore;
        breakTotal += breakAllocations;
      }
    }
    volleys += watch.volleys;
    won = watch.won;
    tries = watch.tries;
    platform::setTraceSink(nullptr);
    game.shutdown();
    if (firstRun) {
      firstRunAllocations = total + breakTotal;
      firstRunFrameAllocations = total;
      firstRun = false;
    }
  }
  state.counters["level"] = level;
  state.counters["first_run_allocations"] = static_cast<double>(firstRunAllocations);
  state.counters["first_run_frame_allocations"] = static_cast<double>(firstRunFrameAllocations);
  state.counters["won"] = won ? 1.0 : 0.0;
  state.counters["tries"] = static_cast<double>(tries);
  state.counters["steady_frames"] = static_cast<double>(steadyFrames);
  state.counters["volleys"] = static_cast<double>(volleys);
  state.counters["frames_with_allocations"] = static_cast<double>(framesWithAllocations);
  state.counters["allocations_per_frame"] =
      steadyFrames > 0 ? static_cast<double>(total) / static_cast<double>(steadyFrames) : 0.0;
  state.counters["breaks"] = static_cast<double>(breaks);
  state.counters["allocations_per_break"] =
      breaks > 0 ? static_cast<double>(breakTotal) / static_cast<double>(breaks) : 0.0;
  std::error_code ignored;
  std::filesystem::remove_all(data, ignored);
}

// One benchmark for each level template the game ships.
const bool registered = [] {
  const std::filesystem::path levels = SR_SOURCE_DIR "/assets/resources/Levels";
  for (std::int32_t n = 0; n <= game::GameManager::kTemplateCount; ++n) {
    if (!std::filesystem::exists(levels / ("Level" + std::to_string(n) + ".json"))) {
      continue;
    }
    benchmark::RegisterBenchmark(("BM_SteadyFrameAllocations/Level" + std::to_string(n)).c_str(),
                                 BM_SteadyFrameAllocations, n)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(2);
  }
  return true;
}();

}  // namespace
