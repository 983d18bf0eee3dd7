// Cost of one frame of the scene core: 10,000 objects, each with a behaviour
// that does a little work every frame and every physics step.

#include <benchmark/benchmark.h>

#include "platform/core/Core.h"
#include "platform/time/FrameLoop.h"

using namespace platform;

namespace {

class Drifter : public Behaviour {
  SR_COMPONENT(Drifter, Behaviour)

 public:
  float speed = 1.0f;

 protected:
  void onFrame() override {
    Vec3 p = transform().localPosition();
    p.z += speed * deltaTime();
    transform().setLocalPosition(p);
  }
  void onPhysicsStep() override { speed += 0.0001f; }
};

void BM_FrameLoop(benchmark::State& state) {
  const auto count = static_cast<int>(state.range(0));
  Scene scene;
  FrameLoop loop;
  {
    Scene::Batch load(scene);
    for (int i = 0; i < count; ++i) {
      // Groups of ten under one parent, as a level's props sit under holders.
      Object& object = scene.createObject("drifter");
      object.addComponent<Drifter>();
      if (i % 10 != 0) {
        object.setParent(scene.roots()[scene.roots().size() - 2], false);
      }
    }
  }
  loop.runFrame(scene, 1.0 / 60.0);  // first runs
  for (auto _ : state) {
    loop.runFrame(scene, 1.0 / 60.0);
  }
  state.SetItemsProcessed(state.iterations() * count);
}

BENCHMARK(BM_FrameLoop)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
