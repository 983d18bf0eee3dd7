// The long run: the game played by the bot level after level in one process,
// the scene reloading between levels, as a player on a long train ride would.
// Each level is played until the bot wins it and presses on; after a loss the
// bot retries, as a player does. A level not won in kMostTries tries, or one
// that outlasts kTrySeconds of game time, is passed over: the run stores the
// next level number and reloads the scene, and counts it. The figures to
// read: resident memory after level 50 and after the last level
// (`rss_at_50_MiB`, `rss_at_end_MiB`) and their difference in percent
// (`rss_growth_pct`): flat is within 5 (`rss_at_100_MiB`: once every
// template has been played; `rss_at_250_MiB` halfway); the heap in use at
// the same points (`heap_at_*_MiB`, the C library's count, the free-list
// pool's kept blocks included) and what the pool keeps (`pool_at_*_MiB`);
// the retries the levels took (`retries`) and the levels passed over
// (`passed_over`, named on the error stream): the bot wins throughout when
// none is.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>

#include <unistd.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "app/GameApp.h"
#include "game/flow/GameManager.h"
#include "platform/core/FreeListPool.h"
#include "platform/core/Scene.h"
#include "platform/data/SceneManager.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr double kTrySeconds = 150.0;
constexpr int kMostTries = 8;
constexpr int kMeasuredFrom = 50;
/// By level 100 every template has played once (Level0 first at level 54).
constexpr int kAllTemplatesSeen = 100;
constexpr int kHalfway = 250;
constexpr double kMiB = 1024.0 * 1024.0;

/// Resident memory now, in MiB (not the peak: the peak cannot fall).
double residentMiB() {
  long pages = 0;
  long resident = 0;
  if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) {
      resident = 0;
    }
    std::fclose(statm);
  }
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / kMiB;
}

/// Memory at one point of the run, in MiB.
struct MemoryAt {
  double resident = 0.0;
  double heap = 0.0;  ///< the C library's blocks in use, the pool's kept ones among them
  double pool = 0.0;  ///< blocks the free-list pool keeps for reuse

  static MemoryAt now() {
    MemoryAt at;
    at.resident = residentMiB();
#if defined(__GLIBC__)
    const struct mallinfo2 heap = mallinfo2();
    at.heap = static_cast<double>(heap.uordblks + heap.hblkhd) / kMiB;
#endif
    at.pool = static_cast<double>(platform::FreeListPool::shared().keptBytes()) / kMiB;
    return at;
  }
};

void BM_LongRun(benchmark::State& state) {
  const int levels = static_cast<int>(state.range(0));
  const std::filesystem::path data =
      std::filesystem::temp_directory_path() / ("squadrun-long-" + std::to_string(::getpid()));
  app::Options options;
  options.command = app::Options::Command::Sim;
  options.dataDir = data.string();
  options.seed = 1;
  options.autoplay = true;
  options.sets = {{"level", 1}};
  MemoryAt atFifty;
  MemoryAt atHundred;
  MemoryAt atHalfway;
  MemoryAt atEnd;
  int retries = 0;
  int passedOver = 0;
  std::string passedOverLevels;
  for (auto _ : state) {
    app::GameApp game(options, nullptr, SR_SOURCE_DIR "/assets");
    if (!game.init()) {
      state.SkipWithError("the game does not start");
      return;
    }
    for (int level = 1; level <= levels; ++level) {
      bool won = false;
      for (int attempt = 1; attempt <= kMostTries && !won; ++attempt) {
        // One try: until the scene reloads (the bot pressed next or retry).
        const std::uint64_t load = game.runtime().scenes().loads();
        for (double t = 0.0; t < kTrySeconds && game.runtime().scenes().loads() == load;
             t += kFrame) {
          game.frame(kFrame);
        }
        won = game.runtime().store().getInt("level") > level;
        if (game.runtime().scenes().loads() == load) {
          break;  // the try outlasted its time
        }
        retries += won ? 0 : 1;
      }
      if (!won) {
        ++passedOver;
        passedOverLevels += " " + std::to_string(level);
        game.runtime().store().setInt("level", level + 1);
        game.runtime().scenes().load(0);
      }
      if (level == kMeasuredFrom) {
        atFifty = MemoryAt::now();
      }
      if (level == kAllTemplatesSeen) {
        atHundred = MemoryAt::now();
      }
      if (level == kHalfway) {
        atHalfway = MemoryAt::now();
      }
    }
    atEnd = MemoryAt::now();
    game.shutdown();
  }
  const std::pair<const char*, const MemoryAt*> points[] = {
      {"50", &atFifty}, {"100", &atHundred}, {"250", &atHalfway}, {"end", &atEnd}};
  for (const auto& [name, at] : points) {
    state.counters[std::string("rss_at_") + name + "_MiB"] = at->resident;
    state.counters[std::string("heap_at_") + name + "_MiB"] = at->heap;
    state.counters[std::string("pool_at_") + name + "_MiB"] = at->pool;
  }
  state.counters["rss_growth_pct"] =
      atFifty.resident > 0.0 ? (atEnd.resident - atFifty.resident) / atFifty.resident * 100.0 : 0.0;
  state.counters["retries"] = retries;
  state.counters["passed_over"] = passedOver;
  if (!passedOverLevels.empty()) {
    std::fprintf(stderr, "levels passed over:%s\n", passedOverLevels.c_str());
  }
  std::error_code ignored;
  std::filesystem::remove_all(data, ignored);
}

BENCHMARK(BM_LongRun)->Arg(500)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
