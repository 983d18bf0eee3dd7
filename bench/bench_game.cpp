// How fast the whole game runs headless: Level 1 with the squad running and
// shooting, at the game's fixed frame of 1/60 s. The figure to read is
// simulated seconds per wall-clock second (items_per_second).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "app/GameRuntime.h"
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

}  // namespace
