#pragma once

// The game scene run headless, as `squadrun sim` runs it: a data folder of its
// own, store keys set before the scene loads, an input script, a fixed seed,
// and the test tracks as its levels.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/GameApp.h"
#include "app/support/TrackAssets.h"
#include "platform/store/support/TempFolder.h"

namespace apptest {

inline const std::filesystem::path kScenarios =
    std::filesystem::path(SR_SOURCE_DIR) / "tests/scenarios";
inline constexpr double kFrame = 1.0 / 60.0;

/// The game scene run headless for `seconds`, as `squadrun sim` runs it.
struct HeadlessRun {
  store_test::TempFolder data;
  app::Options options;
  std::filesystem::path assets = trackAssets();
  std::unique_ptr<app::GameApp> game;

  explicit HeadlessRun(std::vector<std::pair<std::string, std::int32_t>> sets = {},
                       std::string script = {}) {
    options.dataDir = data.path().string();
    options.sets = std::move(sets);
    options.scriptPath = std::move(script);
    options.seed = 7;
    remake();
  }
  /// A fresh game with the options as they are now.
  void remake() {
    game = nullptr;
    game = std::make_unique<app::GameApp>(options, nullptr, assets);
  }

  nlohmann::ordered_json play(double seconds) {
    EXPECT_TRUE(game->init());
    for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5); ++i) {
      game->frame(kFrame);
    }
    EXPECT_EQ(game->failure(), "");
    return game->runtime().dump();
  }
};

/// How a trace ended: its run finished, or was killed and may have left its
/// last line cut short.
enum class TraceEnd { finished, killed };

/// Every event of a run's trace, in order; of a killed run, without the line
/// the kill cut short.
inline std::vector<nlohmann::json> traceEvents(const std::filesystem::path& trace,
                                               TraceEnd end = TraceEnd::finished) {
  std::vector<nlohmann::json> events;
  std::ifstream in(trace);
  for (std::string line; std::getline(in, line);) {
    if (end == TraceEnd::killed && !nlohmann::json::accept(line)) {
      continue;
    }
    events.push_back(nlohmann::json::parse(line));
  }
  return events;
}

}  // namespace apptest
