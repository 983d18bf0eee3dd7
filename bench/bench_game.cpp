// How fast the whole game runs headless, at the game's fixed frame of 1/60 s:
// - Level 1 with the squad running and shooting; the figure to read is
//   simulated seconds per wall-clock second (items_per_second);
// - Level 2, the track of targets, with the squad firing three bullets a member
//   at the fastest rate a gate allows: logic and physics per frame (the whole
//   frame without drawing, in processor time of the game's thread), the worst
//   frame, and heap allocations per steady
//   frame, also without the frames in which a block bursts into pieces, with
//   the targets broken on the way;
// - one hexagon block breaking into pieces: what a break costs at once, and
//   what its pieces cost while they fall.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "CountingMalloc.h"
#include "app/GameRuntime.h"
#include "game/squad/PlayerController.h"
#include "game/targets/HexBlock.h"
#include "platform/core/Scene.h"
#include "platform/core/Trace.h"
#include "platform/fx/MeshFracture.h"
#include "platform/render/BuiltinMeshes.h"
#include "platform/render/MeshRenderer.h"
#include "platform/time/FrameLoop.h"
#include "platform/ui/UiSystem.h"

namespace {

void BM_HeadlessLevelRun(benchmark::State& state) {
  const std::filesystem::path data =
      std::filesystem::temp_directory_path() / ("squadrun-bench-" + std::to_string(::getpid()));
  app::Options options;
  options.dataDir = data.string();
  options.seed = 1;
  app::GameRuntime runtime(options, SR_SOURCE_DIR "/assets");
  if (!runtime.start()) {
    state.SkipWithError("the game scene does not load");
    return;
  }
  constexpr double kFrame = 1.0 / 60.0;
  constexpr int kRunFrames = 20 * 60;  // Level 1 is a run of about 20 seconds
  long long frames = 0;
  for (auto _ : state) {
    // Each iteration plays the level from a fresh load: press start, run, shoot.
    runtime.scenes().load(0);
    runtime.frame(kFrame);
    platform::UiSystem::of(*runtime.scene()).pressByName("StartButton");
    for (int i = 0; i < kRunFrames; ++i) {
      runtime.frame(kFrame);
    }
    frames += kRunFrames + 1;
  }
  // One item is one simulated second.
  state.SetItemsProcessed(static_cast<std::int64_t>(static_cast<double>(frames) * kFrame));
  state.counters["simulated_s_per_s"] =
      benchmark::Counter(static_cast<double>(frames) * kFrame, benchmark::Counter::kIsRate);
  std::error_code ignored;
  std::filesystem::remove_all(data, ignored);
}

BENCHMARK(BM_HeadlessLevelRun)->Unit(benchmark::kMillisecond)->MinTime(2.0);

/// Seconds of processor time this thread has used: frame costs that hold on a
/// busy machine, where the wall clock also counts the other programs.
double threadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

/// Counts what the run breaks and kills.
class Breaks final : public platform::TraceSink {
 public:
  void event(std::string_view name, std::span<const platform::TraceField> /*fields*/) override {
    if (name == "blockBroken" || name == "enemyDied") {
      ++broken;
      shattered = shattered || name == "blockBroken";
    } else if (name == "bulletHit") {
      ++hits;
    }
  }
  std::uint64_t broken = 0;
  std::uint64_t hits = 0;
  bool shattered = false;  // a hexagon block burst into pieces in this frame
};

void BM_Level2TargetsAtFastestFire(benchmark::State& state) {
  const std::filesystem::path data = std::filesystem::temp_directory_path() /
                                     ("squadrun-bench-level2-" + std::to_string(::getpid()));
  app::Options options;
  options.dataDir = data.string();
  options.seed = 1;
  options.sets = {{"level", 2}};
  app::GameRuntime runtime(options, SR_SOURCE_DIR "/assets");
  if (!runtime.start()) {
    state.SkipWithError("the game scene does not load");
    return;
  }
  constexpr double kFrame = 1.0 / 60.0;
  constexpr int kRunFrames = 18 * 60;  // past the last block of level 2
  constexpr int kWarmFrames = 60;      // pools and buffers find their size
  Breaks breaks;
  platform::setTraceSink(&breaks);
  std::uint64_t steadyFrames = 0;
  std::uint64_t allocations = 0;
  std::uint64_t framesWithAllocations = 0;
  std::uint64_t shatterFrames = 0;
  std::uint64_t allocationsOutsideShatters = 0;
  double frameSeconds = 0.0;
  double shatterSeconds = 0.0;
  double worstFrame = 0.0;
  for (auto _ : state) {
    runtime.scenes().load(0);
    runtime.frame(kFrame);
    runtime.pressButton("StartButton");
    if (game::PlayerController* squad = game::PlayerController::instance.get()) {
      squad->updateFireType(3);
      squad->updateFireRate(1000);  // held at the fastest a gate gives
    }
    for (int i = 0; i < kRunFrames; ++i) {
      const bool steady = i >= kWarmFrames;
      countingMalloc::count = 0;
      countingMalloc::on = steady;
      breaks.shattered = false;
      const double start = threadSeconds();
      runtime.frame(kFrame);
      const double took = threadSeconds() - start;
      countingMalloc::on = false;
      if (steady) {
        ++steadyFrames;
        allocations += countingMalloc::count;
        if (breaks.shattered) {
          ++shatterFrames;
          shatterSeconds += took;
        } else {
          allocationsOutsideShatters += countingMalloc::count;
        }
        if (countingMalloc::count > 0) {
          ++framesWithAllocations;
        }
        frameSeconds += took;
        worstFrame = std::max(worstFrame, took);
      }
    }
  }
  platform::setTraceSink(nullptr);
  const auto perRun = [&state](double total) {
    return total / static_cast<double>(state.iterations());
  };
  const double frames = static_cast<double>(steadyFrames);
  state.counters["logic_physics_us_per_frame"] = frameSeconds / frames * 1e6;
  state.counters["logic_physics_us_per_frame_without_shatter"] =
      (frameSeconds - shatterSeconds) / (frames - static_cast<double>(shatterFrames)) * 1e6;
  state.counters["worst_frame_us"] = worstFrame * 1e6;
  state.counters["allocations_per_frame"] = static_cast<double>(allocations) / frames;
  // The pieces of a burst block are new objects and meshes: the frames without one.
  state.counters["allocations_per_frame_without_shatter"] =
      static_cast<double>(allocationsOutsideShatters) /
      (frames - static_cast<double>(shatterFrames));
  state.counters["frames_with_allocations_per_run"] =
      perRun(static_cast<double>(framesWithAllocations));
  state.counters["targets_broken_per_run"] = perRun(static_cast<double>(breaks.broken));
  state.counters["hits_per_run"] = perRun(static_cast<double>(breaks.hits));
  std::error_code ignored;
  std::filesystem::remove_all(data, ignored);
}
BENCHMARK(BM_Level2TargetsAtFastestFire)->Unit(benchmark::kMillisecond)->Iterations(3);

/// One hexagon block broken by a hit: the fracture at once (cutting the mesh,
/// making the pieces and their bodies), then the frames while the pieces fall,
/// until they remove themselves 3 s later.
void BM_HexBlockBreak(benchmark::State& state) {
  platform::Scene scene;
  platform::FrameLoop loop;
  double breakSeconds = 0.0;
  double fallingFrameSeconds = 0.0;
  double emptyFrameSeconds = 0.0;
  std::uint64_t breakAllocations = 0;
  std::uint64_t fallingAllocations = 0;
  std::uint64_t pieces = 0;
  constexpr double kFrame = 1.0 / 60.0;
  constexpr int kFallFrames = 3 * 60 + 2;  // the pieces' whole life
  for (auto _ : state) {
    platform::Object& block = scene.createObject("Hex");
    block.setTag("Hexagon");
    block.transform().setLocalScale({1.6f, 1.6f, 0.9f});
    auto& body = block.addComponent<platform::MeshRenderer>();
    body.mesh = platform::builtinMesh("hexPrism");
    block.addComponent<platform::MeshFracture>();
    auto& hex = block.addComponent<game::HexBlock>();
    hex.value = 10;
    loop.runFrame(scene, kFrame);  // its first run
    double start = threadSeconds();
    for (int i = 0; i < 10; ++i) {
      loop.runFrame(scene, kFrame);
    }
    emptyFrameSeconds += (threadSeconds() - start) / 10.0;

    countingMalloc::count = 0;
    countingMalloc::on = true;
    start = threadSeconds();
    hex.takeDamage(10);
    loop.runFrame(scene, kFrame);  // the block goes at the end of this frame
    breakSeconds += (threadSeconds() - start);
    countingMalloc::on = false;
    breakAllocations += countingMalloc::count;
    pieces += scene.roots().size();

    countingMalloc::count = 0;
    countingMalloc::on = true;
    start = threadSeconds();
    for (int i = 0; i < kFallFrames; ++i) {
      loop.runFrame(scene, kFrame);
    }
    fallingFrameSeconds += (threadSeconds() - start) / kFallFrames;
    countingMalloc::on = false;
    fallingAllocations += countingMalloc::count;
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["pieces"] = static_cast<double>(pieces) / runs;
  state.counters["break_us"] = breakSeconds / runs * 1e6;
  state.counters["break_allocations"] = static_cast<double>(breakAllocations) / runs;
  state.counters["falling_frame_us"] = fallingFrameSeconds / runs * 1e6;
  state.counters["empty_frame_us"] = emptyFrameSeconds / runs * 1e6;
  state.counters["falling_allocations"] = static_cast<double>(fallingAllocations) / runs;
}
BENCHMARK(BM_HexBlockBreak)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
