// The long run: the game played by the bot level after level in one process,
// the scene reloading between levels, as a player on a long train ride would.
// Each level is played until the bot wins it and presses on; after a loss the
// bot retries, as a player does. A level not won in kMostTries tries, or one
// that outlasts kTrySeconds of game time, is passed over: the run stores the
// next level number and reloads the scene, and counts it. The figures to
// read: resident memory after level 50 and after the last level
// (`rss_at_50_MiB`, `rss_at_end_MiB`) and their difference in percent
// (`rss_growth_pct`): flat is within 5 (`rss_at_100_MiB`: once every
// template has been played); the retries the levels took
// (`retries`) and the levels passed over (`passed_over`, named on the error
// stream): the bot wins throughout when none is.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "app/GameApp.h"
#include "game/flow/GameManager.h"
#include "platform/core/Scene.h"
#include "platform/data/SceneManager.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr double kTrySeconds = 150.0;
constexpr int kMostTries = 8;
constexpr int kMeasuredFrom = 50;
/// By level 100 every template has played once (Level0 first at level 54).
constexpr int kAllTemplatesSeen = 100;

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
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) /
         (1024.0 * 1024.0);
}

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
  double atFifty = 0.0;
  double atHundred = 0.0;
  double atEnd = 0.0;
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
        atFifty = residentMiB();
      }
      if (level == kAllTemplatesSeen) {
        atHundred = residentMiB();
      }
    }
    atEnd = residentMiB();
    game.shutdown();
  }
  state.counters["rss_at_50_MiB"] = atFifty;
  state.counters["rss_at_100_MiB"] = atHundred;
  state.counters["rss_at_end_MiB"] = atEnd;
  state.counters["rss_growth_pct"] = atFifty > 0.0 ? (atEnd - atFifty) / atFifty * 100.0 : 0.0;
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
