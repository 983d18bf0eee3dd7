// How fast the game starts, timed as whole processes on SDL's offscreen driver.
//
// BM_StartToFirstFrame: `squadrun --frames 1` (open the window, load the game,
//   draw and present its first frame, quit) side by side with bare_window, a
//   bare SDL2 + GL ES 3.0 program that opens a window, clears and presents one
//   frame. The figure to read is `ratio`: the game's time over the bare one's,
//   both taken in the same iterations.
// BM_HeadlessFirstFrame: `squadrun sim` to its first frame, no window.
// BM_HeadlessLevel: a whole level played by the bot; `peak_rss_MiB` is the
//   most memory the process held.
// Every run but the first of each benchmark finds the data folder as a player
// does after the first start: the store and the caches are there.

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct Run {
  bool ok = false;
  double seconds = 0.0;
  double peakMiB = 0.0;
};

// Runs a program to its end with the offscreen video driver, its output dropped.
Run runProgram(std::vector<std::string> arguments) {
  std::vector<char*> argv;
  for (std::string& argument : arguments) {
    argv.push_back(argument.data());
  }
  argv.push_back(nullptr);
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (std::freopen("/dev/null", "w", stdout) == nullptr ||
        std::freopen("/dev/null", "w", stderr) == nullptr) {
      _exit(127);
    }
    execv(argv[0], argv.data());
    _exit(127);
  }
  Run run;
  int status = 0;
  rusage usage{};
  if (child < 0 || wait4(child, &status, 0, &usage) != child) {
    return run;
  }
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  run.peakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;  // KiB on Linux
  return run;
}

std::string dataFolder(const char* name) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() /
      ("squadrun-bench-" + std::string(name) + "-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  return dir.string();
}

void BM_StartToFirstFrame(benchmark::State& state) {
  const std::string data = dataFolder("start");
  const std::vector<std::string> game = {SR_SQUADRUN, "--frames", "1", "--data-dir", data};
  const std::vector<std::string> bare = {SR_BARE_WINDOW};
  if (!runProgram(game).ok || !runProgram(bare).ok) {
    state.SkipWithError("squadrun --frames 1 or bare_window fails on the offscreen driver");
    return;
  }
  double gameSeconds = 0.0;
  double bareSeconds = 0.0;
  for (auto _ : state) {
    const Run b = runProgram(bare);
    const Run g = runProgram(game);
    if (!b.ok || !g.ok) {
      state.SkipWithError("a run failed");
      break;
    }
    bareSeconds += b.seconds;
    gameSeconds += g.seconds;
    state.SetIterationTime(g.seconds);
  }
  const auto runs = static_cast<double>(state.iterations());
  state.counters["game_ms"] = gameSeconds / runs * 1e3;
  state.counters["bare_ms"] = bareSeconds / runs * 1e3;
  state.counters["ratio"] = bareSeconds > 0.0 ? gameSeconds / bareSeconds : 0.0;
  std::filesystem::remove_all(data);
}
BENCHMARK(BM_StartToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// Times each run of `sim` and keeps the highest peak of resident memory; the
// data folder goes at the end.
void timeSimRuns(benchmark::State& state, const std::vector<std::string>& sim,
                 const std::string& data) {
  double peak = 0.0;
  for (auto _ : state) {
    const Run run = runProgram(sim);
    if (!run.ok) {
      state.SkipWithError("squadrun sim fails");
      break;
    }
    peak = std::max(peak, run.peakMiB);
    state.SetIterationTime(run.seconds);
  }
  state.counters["peak_rss_MiB"] = peak;
  std::filesystem::remove_all(data);
}

void BM_HeadlessFirstFrame(benchmark::State& state) {
  const std::string data = dataFolder("headless");
  // One frame, of the longest frame time the sim takes.
  const std::vector<std::string> sim = {SR_SQUADRUN, "sim", "--seconds",  "0.1",
                                        "--dt",      "0.1", "--data-dir", data};
  runProgram(sim);
  timeSimRuns(state, sim, data);
}
BENCHMARK(BM_HeadlessFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_HeadlessLevel(benchmark::State& state) {
  const std::string data = dataFolder("level");
  // Level 1 with the bot pressing start; it runs about 20 seconds and ends.
  const std::vector<std::string> sim = {SR_SQUADRUN, "sim",    "--autoplay", "--seconds",
                                        "30",        "--seed", "1",          "--data-dir",
                                        data,        "--set",  "level=1"};
  timeSimRuns(state, sim, data);
}
BENCHMARK(BM_HeadlessLevel)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
