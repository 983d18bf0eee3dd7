// Peak resident memory of headless runs, each `squadrun sim` a process of its
// own with the bot playing, as a player's phone would run one.
//
// BM_LevelPeakMemory/fresh: the first level of every template from a fresh
//   save, 150 s of game time each (the level, and the next one when it ends
//   in time). `peak_rss_MiB` is the highest peak of all, `worst_level` the
//   level it came from, `median_rss_MiB` the middle one.
// BM_LevelPeakMemory/upgraded: the same with the squad fully upgraded as a
//   long-time player's is (fire rate and damage bought to level 1000, so that
//   it fires in every frame and breaks every block at the first hit, and
//   starting at letter index 8): the most blocks breaking at once, and so the
//   most pieces in the air.
// BM_LongRunPeakMemory: one process playing on from level 1 fully upgraded
//   for 3000 s of game time (about forty levels, the scene reloading between
//   them): what every pool keeps from the busiest levels adds up here.
// `goal_MiB` is the figure each peak is held to; `load_1min` is the
// machine's load average at the end.

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/LevelPlay.h"
#include "game/flow/GameManager.h"

namespace {

constexpr double kGoalMiB = 24.0;

/// Runs a program to its end with its output dropped; the peak of its
/// resident memory in MiB, or a negative number when it failed.
double peakMiBOf(std::vector<std::string> arguments) {
  std::vector<char*> argv;
  for (std::string& argument : arguments) {
    argv.push_back(argument.data());
  }
  argv.push_back(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    if (std::freopen("/dev/null", "w", stdout) == nullptr ||
        std::freopen("/dev/null", "w", stderr) == nullptr) {
      _exit(127);
    }
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (child < 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
      WEXITSTATUS(status) != 0) {
    return -1.0;
  }
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // KiB on Linux
}

/// A headless run of `seconds` of game time from a fresh save at `level`,
/// the bot playing; `upgraded`: with the squad fully upgraded.
std::vector<std::string> simRun(const std::string& data, std::int32_t level, bool upgraded,
                                double seconds) {
  std::vector<std::string> run = {SR_SQUADRUN, "sim", "--autoplay", "--seed", "1"};
  const auto option = [&run](std::string name, std::string value) {
    run.push_back(std::move(name));
    run.push_back(std::move(value));
  };
  option("--seconds", std::to_string(seconds));
  option("--data-dir", data);
  option("--assets", SR_SOURCE_DIR "/assets");
  option("--set", "level=" + std::to_string(level));
  if (upgraded) {
    for (const char* set :
         {"FireRateUpgradeLevel=1000", "DamageUpgradeLevel=1000", "LevelIndex=8"}) {
      option("--set", set);
    }
  }
  return run;
}

std::string freshFolder(const char* name) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() /
      ("squadrun-bench-memory-" + std::string(name) + "-" + std::to_string(::getpid()));
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
  return dir.string();
}

void reportLoad(benchmark::State& state) {
  double load[3] = {};
  if (getloadavg(load, 3) > 0) {
    state.counters["load_1min"] = load[0];
  }
  state.counters["goal_MiB"] = kGoalMiB;
}

void BM_LevelPeakMemory(benchmark::State& state, bool upgraded) {
  const std::filesystem::path levels = SR_SOURCE_DIR "/assets/resources/Levels";
  std::vector<double> peaks;
  double worst = 0.0;
  std::int32_t worstLevel = 0;
  for (auto _ : state) {
    peaks.clear();
    for (std::int32_t n = 0; n <= game::GameManager::kTemplateCount; ++n) {
      if (!std::filesystem::exists(levels / ("Level" + std::to_string(n) + ".json"))) {
        continue;
      }
      const std::int32_t level = app::firstLevelOf(n);
      const std::string data = freshFolder("level");
      const double peak = peakMiBOf(simRun(data, level, upgraded, 150.0));
      std::error_code ignored;
      std::filesystem::remove_all(data, ignored);
      if (peak < 0.0) {
        state.SkipWithError(("squadrun sim fails at level " + std::to_string(level)).c_str());
        return;
      }
      peaks.push_back(peak);
      if (peak > worst) {
        worst = peak;
        worstLevel = level;
      }
    }
  }
  std::sort(peaks.begin(), peaks.end());
  state.counters["peak_rss_MiB"] = worst;
  state.counters["worst_level"] = worstLevel;
  state.counters["median_rss_MiB"] = peaks.empty() ? 0.0 : peaks[peaks.size() / 2];
  reportLoad(state);
}
BENCHMARK_CAPTURE(BM_LevelPeakMemory, fresh, false)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_LevelPeakMemory, upgraded, true)->Iterations(1)->Unit(benchmark::kSecond);

void BM_LongRunPeakMemory(benchmark::State& state) {
  double peak = 0.0;
  for (auto _ : state) {
    const std::string data = freshFolder("long");
    peak = peakMiBOf(simRun(data, 1, true, 3000.0));
    std::error_code ignored;
    std::filesystem::remove_all(data, ignored);
    if (peak < 0.0) {
      state.SkipWithError("squadrun sim fails");
      return;
    }
  }
  state.counters["peak_rss_MiB"] = peak;
  reportLoad(state);
}
BENCHMARK(BM_LongRunPeakMemory)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
