// Loading scene data: parsing, building and tearing down a scene of N objects,
// flat and under one parent. Each should grow in step with N (Complexity oN).

#include <benchmark/benchmark.h>

#include <string>

#include "platform/core/Scene.h"
#include "platform/data/SceneLoader.h"

namespace {

// Builds the scene as JSON text; for i = 12 the entry is named "Block12" at position [3, 0, 12]. A
// count of zero gives an empty list.
std::string sceneOf(std::int64_t count, bool underOneParent) {
  std::string objects;
  for (std::int64_t i = 0; i < count; ++i) {
    objects += (i == 0 ? "" : ",");
    objects += R"({"name": "Block)" + std::to_string(i) + R"(", "transform": {"position": [)" +
               std::to_string(i % 9) + ", 0, " + std::to_string(i) + "]}}";
  }
  if (underOneParent) {
    return R"({"objects": [{"name": "Track", "children": [)" + objects + "]}]}";
  }
  return R"({"objects": [)" + objects + "]}";
}

void loadAndTearDown(benchmark::State& state, bool underOneParent) {
  // Built once ahead of the loop, so making the text is not timed.
  const std::string text = sceneOf(state.range(0), underOneParent);
  for (auto _ : state) {
    // Declared inside the loop so that each pass fills an empty scene and its destruction is timed
    // too.
    platform::Scene scene;
    const platform::LoadReport report = platform::loadScene(text, "bench.json", scene, {});
    if (!report.ok()) {
      state.SkipWithError(report.text().c_str());
      return;
    }
    benchmark::DoNotOptimize(scene.roots().size());
  }
  state.SetComplexityN(state.range(0));
}

void BM_LoadFlatScene(benchmark::State& state) {
  loadAndTearDown(state, false);
}
void BM_LoadOneParentScene(benchmark::State& state) {
  loadAndTearDown(state, true);
}

// Range steps through powers of the multiplier between its two ends, so the sizes are 10000,
// 16384, 32768, 65536 and 80000.
BENCHMARK(BM_LoadFlatScene)->RangeMultiplier(2)->Range(10000, 80000)->Complexity(benchmark::oN);
BENCHMARK(BM_LoadOneParentScene)
    ->RangeMultiplier(2)
    ->Range(10000, 80000)
    ->Complexity(benchmark::oN);

}  // namespace
