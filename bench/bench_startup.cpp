// How fast the game starts, timed as whole processes on SDL's offscreen driver.
//
// BM_StartToFirstFrame: `squadrun --frames 1` (open the window, load the game,
//   draw and present its first frame, quit) side by side with bare_window, a
//   bare SDL2 + GL ES 3.0 program that opens a window, clears and presents one
//   frame. Both say on standard output when their frame is on screen; the time
//   to that line is `game_ms` and `bare_ms`, and the figure to read is
//   `ratio`, the median of game over bare in the same iterations. The whole
//   runs, quitting included, are `game_exit_ms`, `bare_exit_ms` and
//   `exit_ratio`; `load_1min` is the machine's load average at the end.
// BM_HeadlessFirstFrame: `squadrun sim` to its first frame, no window.
// BM_HeadlessLevel: a whole level played by the bot; `peak_rss_MiB` is the
//   most memory the process held.
// Every run but the first of each benchmark finds the data folder as a player
// does after the first start: the store and the caches are there.

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct Run {
  bool ok = false;
  double seconds = 0.0;       // start to the end of the process
  double shownSeconds = 0.0;  // start to its first line on standard output
  double peakMiB = 0.0;
};

// Runs a program to its end with the offscreen video driver, its errors
// dropped; its standard output is read, and the first line it writes (a
// program that shows frames says when the first is on screen) is timed.
Run runProgram(std::vector<std::string> arguments) {
  std::vector<char*> argv;
  for (std::string& argument : arguments) {
    argv.push_back(argument.data());
  }
  argv.push_back(nullptr);
  Run run;
  int out[2] = {-1, -1};
  if (pipe(out) != 0) {
    return run;
  }
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (dup2(out[1], STDOUT_FILENO) < 0 || std::freopen("/dev/null", "w", stderr) == nullptr) {
      _exit(127);
    }
    close(out[0]);
    close(out[1]);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(out[1]);
  // Reads to the end, so that the child never waits on a full pipe.
  char buffer[256];
  ssize_t got = 0;
  while ((got = read(out[0], buffer, sizeof buffer)) > 0 || (got < 0 && errno == EINTR)) {
    if (got > 0 && run.shownSeconds == 0.0 &&
        std::memchr(buffer, '\n', static_cast<std::size_t>(got)) != nullptr) {
      run.shownSeconds =
          std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
  }
  close(out[0]);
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

double median(std::vector<double> values) {
  if (values.empty()) {
    return 0.0;
  }
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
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
  const Run firstGame = runProgram(game);
  const Run firstBare = runProgram(bare);
  if (!firstGame.ok || !firstBare.ok || firstGame.shownSeconds == 0.0 ||
      firstBare.shownSeconds == 0.0) {
    state.SkipWithError("squadrun --frames 1 or bare_window fails on the offscreen driver");
    return;
  }
  std::vector<double> gameShown;
  std::vector<double> bareShown;
  std::vector<double> gameExit;
  std::vector<double> bareExit;
  std::vector<double> ratios;
  for (auto _ : state) {
    const Run b = runProgram(bare);
    const Run g = runProgram(game);
    if (!b.ok || !g.ok || b.shownSeconds == 0.0 || g.shownSeconds == 0.0) {
      state.SkipWithError("a run failed");
      break;
    }
    bareShown.push_back(b.shownSeconds);
    gameShown.push_back(g.shownSeconds);
    bareExit.push_back(b.seconds);
    gameExit.push_back(g.seconds);
    ratios.push_back(g.shownSeconds / b.shownSeconds);
    state.SetIterationTime(g.shownSeconds);
  }
  // Medians: other programs on the machine slow single runs a lot.
  state.counters["game_ms"] = median(gameShown) * 1e3;
  state.counters["bare_ms"] = median(bareShown) * 1e3;
  state.counters["ratio"] = median(ratios);
  state.counters["game_exit_ms"] = median(gameExit) * 1e3;
  state.counters["bare_exit_ms"] = median(bareExit) * 1e3;
  state.counters["exit_ratio"] = median(bareExit) > 0.0 ? median(gameExit) / median(bareExit) : 0.0;
  double load[3] = {};
  if (getloadavg(load, 3) > 0) {
    state.counters["load_1min"] = load[0];
  }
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
