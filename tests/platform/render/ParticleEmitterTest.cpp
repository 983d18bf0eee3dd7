/*
 * Plays particle bursts through a scene and frame loop at 60 frames a second and checks how an
 * effect starts, moves, ends and is reused. Turning an object on fires its burst, run() steps the
 * loop, and once the particles have ended the object turns itself off unless told to stay on.
 * Settings that shape the burst are therefore changed while the object is still off.
 */
#include <gtest/gtest.h>

#include "platform/core/Core.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/time/FrameLoop.h"

using namespace platform;

namespace particle_emitter_test {

constexpr double kFrame = 1.0 / 60.0;

class ParticleEmitterTest : public ::testing::Test {
 protected:
  // An effect as the pool keeps one: made inactive, set up, then turned on.
  ParticleEmitter& makeEffect(const char* name, float lifetime, Object* parent = nullptr) {
    Object& effect = scene.createObject(name, parent);
    // Turned off before the emitter is added, so that the lifetime and burst count are in place
    // when activation fires the burst.
    effect.setActive(false);
    ParticleEmitter& emitter = effect.addComponent<ParticleEmitter>();
    emitter.lifetime = lifetime;
    emitter.burstCount = 12;
    return emitter;
  }
  ParticleEmitter& startEffect(const char* name, float lifetime) {
    ParticleEmitter& emitter = makeEffect(name, lifetime);
    emitter.object().setActive(true);
    return emitter;
  }

  void run(double seconds) {
    // The slack of 1e-9 keeps rounding in the summed t from adding a frame: 0.3 seconds gives 18
    // frames and 0.25 gives 15.
    for (double t = 0.0; t < seconds - 1e-9; t += kFrame) {
      loop.runFrame(scene, kFrame);
    }
  }

  Scene scene;
  FrameLoop loop;
};

TEST_F(ParticleEmitterTest, AnEffectTurnsItselfOffOnceItsParticlesEndAndCanBeTakenAgain) {
  ParticleEmitter& emitter = startEffect("Splat", 0.5f);
  Object& effect = emitter.object();
  EXPECT_EQ(emitter.aliveCount(), 12u);  // a burst as soon as it is live
  run(0.3);
  EXPECT_TRUE(effect.activeSelf());
  EXPECT_GT(emitter.aliveCount(), 0u);
  run(0.25);
  EXPECT_FALSE(effect.activeSelf()) << "back in the pool";
  EXPECT_EQ(emitter.aliveCount(), 0u);

  // Taken again, as the pool does: placed, recoloured, turned on.
  effect.transform().setPosition({3.0f, 0.0f, 0.0f});
  emitter.startColor = {1.0f, 0.0f, 0.0f, 1.0f};
  effect.setActive(true);
  ASSERT_EQ(emitter.aliveCount(), 12u);
  EXPECT_EQ(emitter.particle(0).position, Vec3(3.0f, 0.0f, 0.0f));
  run(0.55);
  EXPECT_FALSE(effect.activeSelf());
}

TEST_F(ParticleEmitterTest, ParticlesFlyOutAtTheirSpeedAndFall) {
  ParticleEmitter& emitter = makeEffect("Burst", 2.0f);
  emitter.speed = 5.0f;
  emitter.gravity = 10.0f;
  emitter.upward = 0.0f;
  emitter.burstCount = 200;
  emitter.object().setActive(true);
  float slowest = 1e9f;
  float fastest = 0.0f;
  Vec3 meanVelocity(0.0f);
  for (std::size_t i = 0; i < emitter.aliveCount(); ++i) {
    const float v = glm::length(emitter.particle(i).velocity);
    slowest = std::min(slowest, v);
    fastest = std::max(fastest, v);
    meanVelocity += emitter.particle(i).velocity / 200.0f;
  }
  // Speeds are expected to spread from half the set speed to all of it, here 2.5 to 5.
  EXPECT_GE(slowest, 2.5f - 1e-4f);
  EXPECT_LE(fastest, 5.0f + 1e-4f);
  // Level directions spread all around nearly cancel out, so the mean must be far below the speed
  // of 5.
  EXPECT_LT(glm::length(Vec3(meanVelocity.x, 0.0f, meanVelocity.z)), 0.8f) << "all around";
  const float heightBefore = emitter.particle(0).position.y;
  const float riseBefore = emitter.particle(0).velocity.y;
  run(0.5);
  // A gravity of 10 over 0.5 seconds takes 5 off the upward velocity.
  EXPECT_NEAR(emitter.particle(0).velocity.y, riseBefore - 5.0f, 1e-3f);
  EXPECT_LT(emitter.particle(0).position.y, heightBefore + riseBefore * 0.5f);
}

TEST_F(ParticleEmitterTest, TheRootWaitsForTheEmittersBelowItAndOnlyItTurnsOff) {
  ParticleEmitter& root = makeEffect("Splat", 0.2f);
  ParticleEmitter& child = makeEffect("Drops", 0.6f, &root.object());
  child.object().setActive(true);
  root.object().setActive(true);
  EXPECT_EQ(child.aliveCount(), 12u);
  // At 0.4 seconds the root's 0.2 second particles are gone but the child's last until 0.6; the
  // next run ends at 0.7, past both.
  run(0.4);
  EXPECT_EQ(root.aliveCount(), 0u);
  EXPECT_TRUE(root.object().activeSelf()) << "its child still plays";
  run(0.3);
  EXPECT_FALSE(root.object().activeSelf());
  EXPECT_TRUE(child.object().activeSelf()) << "the child stays on, ready for the next use";
  root.object().setActive(true);
  EXPECT_EQ(child.aliveCount(), 12u);
}

TEST_F(ParticleEmitterTest, AnEmitterThatKeepsItsObjectOnStaysOn) {
  ParticleEmitter& emitter = makeEffect("Confetti", 0.2f);
  emitter.disableWhenDone = false;
  emitter.object().setActive(true);
  run(0.5);
  EXPECT_EQ(emitter.aliveCount(), 0u);
  EXPECT_TRUE(emitter.object().activeSelf());
  emitter.play();
  EXPECT_EQ(emitter.aliveCount(), 12u);
}

TEST_F(ParticleEmitterTest, ReuseAllocatesNoMoreThanTheFirstBurst) {
  ParticleEmitter& emitter = startEffect("Splat", 0.1f);
  run(0.2);
  ASSERT_FALSE(emitter.object().activeSelf());
  // The address of the first slot stands for the whole storage: a buffer allocated anew during the
  // five further bursts would be likely to move it.
  const ParticleEmitter::Particle* storage = &emitter.particle(0);
  for (int i = 0; i < 5; ++i) {
    emitter.object().setActive(true);
    run(0.2);
  }
  EXPECT_EQ(&emitter.particle(0), storage);
}

}  // namespace particle_emitter_test
