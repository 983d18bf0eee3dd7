// Cost of one physics step in a busy stretch of a level: 300 bullets (kinematic
// trigger boxes moved by their transforms) flying through 200 static boxes, and
// the squad: one dynamic compound body of 8 boxes resting on the floor with its
// velocity set every step.

#include <benchmark/benchmark.h>

#include <vector>

#include "platform/core/Core.h"
#include "platform/physics/Physics.h"

using namespace platform;

namespace {

constexpr int kBulletLayer = 8;
constexpr int kSquadLayer = 9;
constexpr int kFloorLayer = 10;
constexpr float kTrackLength = 200.0f;
constexpr float kBulletSpeed = 20.0f;
constexpr float kLanes[] = {-1.5f, -0.5f, 0.5f, 1.5f};

class HitCounter : public Behaviour {
  SR_COMPONENT(HitCounter, Behaviour)

 public:
  static inline long long hits = 0;
  void onTrigger(Collider& /*other*/) override { ++hits; }
};

class Hold : public Behaviour {
  SR_COMPONENT(Hold, Behaviour)

 protected:
  void onPhysicsStep() override { getComponent<Rigidbody>()->setVelocity(Vec3(0.0f)); }
};

Object& addBox(Scene& scene, const char* name, const Vec3& position, const Vec3& size, bool trigger,
               Object* parent = nullptr) {
  Object& object = scene.createObject(name, parent);
  object.transform().setLocalPosition(position);
  auto& collider = object.addComponent<BoxCollider>();
  collider.setSize(size);
  collider.setTrigger(trigger);
  return object;
}

void BM_PhysicsStep(benchmark::State& state) {
  Scene scene;
  LayerTable& layers = scene.layers();
  layers.setCollides(kBulletLayer, kBulletLayer, false);
  layers.setCollides(kBulletLayer, kSquadLayer, false);
  layers.setCollides(kBulletLayer, kFloorLayer, false);

  std::vector<Object*> bullets;
  {
    Scene::Batch load(scene);
    // 200 static boxes: the floor, and hexagon blocks and obstacles along the lanes.
    addBox(scene, "floor", {0.0f, -0.5f, kTrackLength * 0.5f}, {10.0f, 1.0f, kTrackLength + 20.0f},
           false)
        .setLayer(kFloorLayer);
    for (int i = 0; i < 199; ++i) {
      const float lane = kLanes[i % 4];
      const float z = 10.0f + static_cast<float>(i / 4) * 3.8f;
      addBox(scene, "block", {lane, 0.5f, z}, Vec3(0.9f), i % 3 != 0);
    }

    // The squad: 8 members under the player, each collider on a child of a member.
    Object& player = scene.createObject("player");
    player.setLayer(kSquadLayer);
    player.transform().setPosition({0.0f, 0.5f, 0.0f});
    player.addComponent<Rigidbody>();
    player.addComponent<Hold>();
    for (int i = 0; i < 8; ++i) {
      Object& member = scene.createObject("member", &player);
      member.transform().setLocalPosition({kLanes[i % 4], 0.0f, -1.0f - static_cast<float>(i / 4)});
      addBox(scene, "memberBody", Vec3(0.0f), {0.6f, 1.0f, 0.6f}, false, &member)
          .setLayer(kSquadLayer);
    }

    for (int i = 0; i < 300; ++i) {
      const float z = kTrackLength * static_cast<float>(i) / 300.0f;
      Object& bullet = addBox(scene, "bullet", {kLanes[i % 4], 0.5f, z}, Vec3(0.2f), true);
      bullet.setLayer(kBulletLayer);
      bullet.addComponent<Rigidbody>().setKinematic(true);
      bullet.addComponent<HitCounter>();
      bullets.push_back(&bullet);
    }
  }
  auto moveBullets = [&] {
    for (Object* bullet : bullets) {
      Vec3 position = bullet->transform().localPosition();
      position.z += kBulletSpeed * Clock::kPhysicsStep;
      if (position.z > kTrackLength) {
        position.z -= kTrackLength;
      }
      bullet->transform().setLocalPosition(position);
    }
  };
  // Settle: the squad lands, first runs are done, every pair is known.
  for (int i = 0; i < 100; ++i) {
    moveBullets();
    scene.runFirstRuns();
    scene.runPhysicsStep(Clock::kPhysicsStep);
  }

  HitCounter::hits = 0;
  for (auto _ : state) {
    moveBullets();
    scene.runPhysicsStep(Clock::kPhysicsStep);
  }
  state.counters["entersPerStep"] = benchmark::Counter(static_cast<double>(HitCounter::hits) /
                                                       static_cast<double>(state.iterations()));
  state.counters["colliders"] = static_cast<double>(scene.system<PhysicsWorld>()->colliderCount());
}

BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);

}  // namespace
