// Cost of drawing a busy moment of a level: 300 bullets with trails flying
// among 300 blocks, 8 squad members running, with the sun's shadows and fog,
// in a 540 x 960 view.
//
// BM_BuildFrame: the CPU side of a frame, the frame loop (bullets move, trails
//   take their points, members animate) and building the draw list (culling,
//   grouping by mesh, trail ribbons). Backend-neutral: what every frame costs
//   before GL. Its `vs_empty` is its time over BM_EmptyFrame's in the same run.
// BM_EmptyFrame: the same for the camera and the sun alone: the floor under
//   every frame.
// BM_BusyFrame: BM_BuildFrame's moment with the game's colliders as well: the
//   blocks and the floor solid, the bullets kinematic triggers, the members
//   under one body, so that the frame loop's physics steps (0.02 s each, five
//   in six frames of 1/60 s) find the bullets' contacts. Logic, physics and
//   the draw list: the whole CPU frame before GL.
// BM_BusyFrameFirstTouch: BM_BusyFrame's track and colliders with the bullets
//   as the game's: each ends at its first touch of a block, back in the pool,
//   and is fired again from the squad's line the next frame. BM_BusyFrame's
//   bullets fly on through the block rows, inside a block in nearly every
//   step, which the game's never do; this one has a stream of new contacts
//   instead, some thirty a frame, and the pool's switching on and off.
// BM_BuildDrawList: the draw list alone.
// BM_GlFrame: the same plus drawing it with the GL backend on SDL's offscreen
//   driver, waiting until the frame is done (Mesa's software GL draws on the
//   CPU, in worker threads, so this is wall time of the whole frame).

#include <benchmark/benchmark.h>

#include <time.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Core.h"
#include "platform/physics/Physics.h"
#include "platform/render/FrameBuilder.h"
#include "platform/render/RenderComponents.h"
#include "platform/render/gl/GlRenderBackend.h"
#include "platform/render/gl/GlWindow.h"
#include "platform/time/FrameLoop.h"

using namespace platform;

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;
constexpr int kBullets = 300;
constexpr int kBlocks = 300;
constexpr int kMembers = 8;

// Layers as the game keeps them apart: bullets meet blocks, not each other,
// the squad or the floor.
constexpr int kBulletLayer = 8;
constexpr int kSquadLayer = 9;
constexpr int kFloorLayer = 10;

// The squad's body stays where it is, as the squad's own controller keeps it.
class Hold final : public Behaviour {
  SR_COMPONENT(Hold, Behaviour)

 protected:
  void onPhysicsStep() override { getComponent<Rigidbody>()->setVelocity(Vec3(0.0f)); }
};

class Flight final : public Behaviour {
  SR_COMPONENT(Flight, Behaviour)

 public:
  Vec3 start{0.0f};

 protected:
  void onFrame() override {
    Vec3 p = transform().position() + kForward * (20.0f * deltaTime());
    if (p.z > start.z + 25.0f) {
      p = start;
      getComponent<TrailRenderer>()->clear();
    }
    transform().setPosition(p);
  }
};

// The game's bullet ends at its first touch: switched off, back in the pool.
class FirstTouch final : public Behaviour {
  SR_COMPONENT(FirstTouch, Behaviour)

 protected:
  void onTrigger(Collider& /*other*/) override {
    ++touches;
    object().setActive(false);
  }

 public:
  static inline long long touches = 0;
};

// Fires every bullet that is back in the pool again from its lane on the
// squad's line, as the squad's shooting does.
class Gun final : public Behaviour {
  SR_COMPONENT(Gun, Behaviour)

 public:
  std::vector<Object*> bullets;

 protected:
  void onFrame() override {
    for (Object* bullet : bullets) {
      if (bullet->activeSelf()) {
        continue;
      }
      bullet->transform().setPosition(bullet->getComponent<Flight>()->start);
      bullet->getComponent<TrailRenderer>()->clear();
      bullet->setActive(true);
    }
  }
};

struct BusyTrack {
  Scene scene;
  FrameLoop loop;

  enum class Kind { Empty, Busy, BusyWithColliders, FirstTouch };

  explicit BusyTrack(Kind kind = Kind::Busy) {
    const bool busy = kind != Kind::Empty;
    const bool firstTouch = kind == Kind::FirstTouch;
    const bool colliders = kind == Kind::BusyWithColliders || firstTouch;
    LayerTable& layers = scene.layers();
    layers.setCollides(kBulletLayer, kBulletLayer, false);
    layers.setCollides(kBulletLayer, kSquadLayer, false);
    layers.setCollides(kBulletLayer, kFloorLayer, false);
    Scene::Batch load(scene);
    Object& eye = scene.createObject("Main Camera");
    eye.setTag("MainCamera");
    eye.transform().setPosition({0.0f, 7.0f, -6.0f});
    eye.transform().setEulerAngles({32.0f, 0.0f, 0.0f});
    eye.addComponent<Camera>();
    Object& sun = scene.createObject("Sun");
    sun.transform().setEulerAngles({50.0f, -30.0f, 0.0f});
    sun.addComponent<Light>();
    if (!busy) {
      return;
    }
    Object& track = scene.createObject("Track");
    track.transform().setPosition({0.0f, -0.25f, 40.0f});
    track.transform().setLocalScale({8.0f, 0.5f, 100.0f});
    auto& ground = track.addComponent<MeshRenderer>();
    ground.mesh = builtinMesh("box");
    ground.setSharedMaterial(Material::make(Vec4(0.4f, 0.45f, 0.6f, 1.0f)));
    if (colliders) {
      Object& floor = scene.createObject("Floor");
      floor.setLayer(kFloorLayer);
      floor.transform().setPosition({0.0f, -0.5f, 40.0f});
      floor.addComponent<BoxCollider>().setSize({10.0f, 1.0f, 120.0f});
    }

    const std::shared_ptr<Material> colours[] = {
        Material::make({0.9f, 0.3f, 0.3f, 1.0f}), Material::make({0.2f, 0.8f, 0.9f, 1.0f}),
        Material::make({1.0f, 0.8f, 0.2f, 1.0f}), Material::make({0.4f, 0.9f, 0.4f, 1.0f})};
    for (int i = 0; i < kBlocks; ++i) {
      Object& block = scene.createObject("Hexagon");
      block.transform().setPosition(
          {static_cast<float>(i % 6) * 1.2f - 3.0f, 0.6f, 4.0f + static_cast<float>(i / 6) * 1.4f});
      auto& renderer = block.addComponent<MeshRenderer>();
      renderer.mesh = builtinMesh(i % 3 == 0 ? "box" : "hexPrism");
      renderer.setSharedMaterial(colours[i % 4]);
      if (colliders) {
        block.addComponent<BoxCollider>().setSize(Vec3(1.0f));
      }
    }
    const auto bulletColour = Material::make({0.3f, 0.6f, 1.0f, 1.0f});
    Gun* gun = nullptr;
    if (firstTouch) {
      gun = &scene.createObject("Gun").addComponent<Gun>();
    }
    for (int i = 0; i < kBullets; ++i) {
      Object& bullet = scene.createObject("Bullet");
      const Vec3 start(static_cast<float>(i % 10) * 0.6f - 2.7f, 0.6f,
                       static_cast<float>(i / 10) * 0.8f);
      bullet.transform().setPosition(start);
      bullet.transform().setLocalScale(Vec3(0.2f));
      auto& body = bullet.addComponent<MeshRenderer>();
      body.mesh = builtinMesh("roundedBlock");
      body.setSharedMaterial(bulletColour);
      body.castShadows = false;
      auto& trail = bullet.addComponent<TrailRenderer>();
      trail.material = bulletColour->copy();
      trail.material->color.w = 0.75f;
      // Fired again from its lane on the squad's line once it has touched a block.
      bullet.addComponent<Flight>().start = firstTouch ? Vec3(start.x, start.y, 0.0f) : start;
      if (colliders) {
        bullet.setLayer(kBulletLayer);
        auto& box = bullet.addComponent<BoxCollider>();
        box.setSize(Vec3(1.0f));
        box.setTrigger(true);
        bullet.addComponent<Rigidbody>().setKinematic(true);
      }
      if (gun != nullptr) {
        bullet.addComponent<FirstTouch>();
        gun->bullets.push_back(&bullet);
      }
    }
    const auto memberColour = Material::make({0.95f, 0.5f, 0.2f, 1.0f});
    Object* squad = nullptr;
    if (colliders) {
      squad = &scene.createObject("Squad");
      squad->setLayer(kSquadLayer);
      squad->transform().setPosition({0.0f, 0.5f, 0.0f});
      squad->addComponent<Rigidbody>();
      squad->addComponent<Hold>();
    }
    for (int i = 0; i < kMembers; ++i) {
      Object& member = scene.createObject("Member", squad);
      member.transform().setPosition(
          {static_cast<float>(i % 4) * 0.8f - 1.2f, 0.0f, static_cast<float>(i / 4) * -0.8f});
      auto& figure = member.addComponent<SkinnedMeshRenderer>();
      figure.mesh = builtinMesh("shooter");
      figure.setSharedMaterial(memberColour);
      member.addComponent<Animator>().state = "run";
      if (colliders) {
        member.setLayer(kSquadLayer);
        member.addComponent<BoxCollider>().setSize({0.6f, 1.0f, 0.6f});
      }
    }
  }

  void warmUp(FrameBuilder& builder, FrameData& frame) {
    for (int i = 0; i < 120; ++i) {
      loop.runFrame(scene, 1.0 / 60.0);
      builder.build(scene, kWidth, kHeight, frame);
    }
  }
};

void report(benchmark::State& state, const FrameData& frame) {
  state.counters["drawn"] = static_cast<double>(frame.drawnRenderers);
  state.counters["batches"] = static_cast<double>(frame.opaque.size() + frame.transparent.size());
  state.counters["sprite_vertices"] = static_cast<double>(frame.sprites.size());
}

// Seconds of CPU per frame of the empty track, for the busy frame's ratio.
double emptyFrameSeconds = 0.0;

double cpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void runFrames(benchmark::State& state, BusyTrack::Kind kind) {
  BusyTrack track(kind);
  FrameBuilder builder;
  FrameData frame;
  track.warmUp(builder, frame);
  const long long touchesBefore = FirstTouch::touches;
  const double start = cpuSeconds();
  for (auto _ : state) {
    track.loop.runFrame(track.scene, 1.0 / 60.0);
    builder.build(track.scene, kWidth, kHeight, frame);
    benchmark::DoNotOptimize(frame.instances.data());
  }
  const double perFrame = (cpuSeconds() - start) / static_cast<double>(state.iterations());
  if (kind == BusyTrack::Kind::Empty) {
    emptyFrameSeconds = perFrame;
  } else if (emptyFrameSeconds > 0.0) {
    state.counters["vs_empty"] = perFrame / emptyFrameSeconds;
  }
  state.counters["cpu_ms"] = perFrame * 1e3;
  if (kind == BusyTrack::Kind::FirstTouch) {
    state.counters["touches_per_frame"] = static_cast<double>(FirstTouch::touches - touchesBefore) /
                                          static_cast<double>(state.iterations());
  }
  if (const auto* world = track.scene.system<PhysicsWorld>()) {
    state.counters["colliders"] = static_cast<double>(world->colliderCount());
  }
  report(state, frame);
}

void BM_EmptyFrame(benchmark::State& state) {
  runFrames(state, BusyTrack::Kind::Empty);
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

void BM_BuildFrame(benchmark::State& state) {
  runFrames(state, BusyTrack::Kind::Busy);
}
BENCHMARK(BM_BuildFrame)->Unit(benchmark::kMicrosecond);

void BM_BusyFrame(benchmark::State& state) {
  runFrames(state, BusyTrack::Kind::BusyWithColliders);
}
BENCHMARK(BM_BusyFrame)->Unit(benchmark::kMicrosecond);

void BM_BusyFrameFirstTouch(benchmark::State& state) {
  runFrames(state, BusyTrack::Kind::FirstTouch);
}
BENCHMARK(BM_BusyFrameFirstTouch)->Unit(benchmark::kMicrosecond);

// The draw list alone, of a frame that does not move: culling, grouping, ribbons.
void BM_BuildDrawList(benchmark::State& state) {
  BusyTrack busy;
  FrameBuilder builder;
  FrameData frame;
  busy.warmUp(builder, frame);
  for (auto _ : state) {
    builder.build(busy.scene, kWidth, kHeight, frame);
    benchmark::DoNotOptimize(frame.instances.data());
  }
  report(state, frame);
}
BENCHMARK(BM_BuildDrawList)->Unit(benchmark::kMicrosecond);

void BM_GlFrame(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  gl::GlWindowSettings settings;
  settings.width = kWidth;
  settings.height = kHeight;
  settings.hidden = true;
  settings.vsync = false;
  settings.samples = 0;
  std::string error;
  auto window = gl::GlWindow::open(settings, error);
  if (window == nullptr) {
    state.SkipWithError(("no GL context: " + error).c_str());
    return;
  }
  // The shaders of this checkout.
  const std::filesystem::path shaders = std::filesystem::path(SR_SOURCE_DIR) / "assets" / "shaders";
  auto backend = gl::GlRenderBackend::create({shaders.string()}, error);
  if (backend == nullptr) {
    state.SkipWithError(error.c_str());
    return;
  }
  BusyTrack busy;
  for (int i = 0; i < 30; ++i) {
    busy.loop.runFrame(busy.scene, 1.0 / 60.0);
    backend->drawFrame(busy.scene, kWidth, kHeight);
  }
  backend->finish();
  for (auto _ : state) {
    busy.loop.runFrame(busy.scene, 1.0 / 60.0);
    backend->drawFrame(busy.scene, kWidth, kHeight);
    backend->finish();
  }
  report(state, backend->lastFrame());
  state.counters["gl"] = 1;
  state.SetLabel(window->glDescription());
}
BENCHMARK(BM_GlFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
