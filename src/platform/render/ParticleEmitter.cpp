#include "platform/render/ParticleEmitter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/random/Random.h"
#include "platform/render/RenderWorld.h"

namespace platform {

void ParticleEmitter::describe(TypeBuilder<ParticleEmitter>& type) {
  type.field("startColor", &ParticleEmitter::startColor);
  type.field("burstCount", &ParticleEmitter::burstCount);
  type.field("lifetime", &ParticleEmitter::lifetime);
  type.field("speed", &ParticleEmitter::speed);
  type.field("gravity", &ParticleEmitter::gravity);
  type.field("size", &ParticleEmitter::size);
  type.field("upward", &ParticleEmitter::upward);
  type.field("playOnEnable", &ParticleEmitter::playOnEnable);
  type.field("disableWhenDone", &ParticleEmitter::disableWhenDone);
}

void ParticleEmitter::play() {
  const auto count = static_cast<std::size_t>(std::max(burstCount, 0));
  if (particles_.size() < alive_ + count) {
    particles_.resize(alive_ + count);  // grows once to the working size
  }
  const Vec3 origin = transform().position();
  const float lean = std::clamp(upward, 0.0f, 1.0f);
  for (std::size_t i = 0; i < count; ++i) {
    // An even direction on the sphere, then pulled up by `upward`.
    const float z = Random::range(-1.0f, 1.0f);
    const float angle = Random::range(0.0f, 2.0f * std::numbers::pi_v<float>);
    const float ring = std::sqrt(std::max(0.0f, 1.0f - z * z));
    Vec3 direction(ring * std::cos(angle), z, ring * std::sin(angle));
    direction = glm::normalize(glm::mix(direction, kUp, lean) + Vec3(0.0f, 1e-4f, 0.0f));
    Particle& p = particles_[alive_++];
    p.position = origin;
    p.velocity = direction * speed * Random::range(0.5f, 1.0f);
    p.age = 0.0f;
    p.lifetime = std::max(lifetime, 1e-3f) * Random::range(0.7f, 1.0f);
    p.size = size;
  }
  finishPending_ = true;
}

void ParticleEmitter::stop() noexcept {
  alive_ = 0;
}

void ParticleEmitter::onFirstRun() {
  // The root emitter of an effect decides when the effect is over; emitters
  // below it never switch their own objects off, or a reused effect would
  // come back without them.
  const Object* parent = object().parent();
  if (parent != nullptr && parent->getComponentInParent<ParticleEmitter>() != nullptr) {
    disableWhenDone = false;
  }
}

void ParticleEmitter::reserveBursts(Object& root) {
  std::vector<ParticleEmitter*> found;
  root.getComponentsInChildren(found, true);
  for (ParticleEmitter* emitter : found) {
    emitter->particles_.reserve(static_cast<std::size_t>(std::max(emitter->burstCount, 0)));
  }
}

void ParticleEmitter::onEnable() {
  RenderWorld::of(scene()).add(*this);
  if (playOnEnable) {
    play();
  }
}

void ParticleEmitter::onDisable() {
  RenderWorld::of(scene()).remove(*this);
  stop();
  finishPending_ = false;
}

namespace {

/// Whether an emitter other than `self` on `object` or below it still has particles flying.
bool otherPlaying(const Object& object, const ParticleEmitter& self) noexcept {
  for (const auto& component : object.components()) {
    // ParticleEmitter is final: comparing the type is enough, and cheaper than a cast.
    if (&component->type() != &componentType<ParticleEmitter>() || component.get() == &self) {
      continue;
    }
    const auto& emitter = static_cast<const ParticleEmitter&>(*component);
    if (emitter.isLive() && emitter.isPlaying()) {
      return true;
    }
  }
  for (const Object* child : object.children()) {
    if (otherPlaying(*child, self)) {
      return true;
    }
  }
  return false;
}

}  // namespace

bool ParticleEmitter::childrenPlaying() const noexcept {
  // Walked only once this emitter's own particles are done: a few objects.
  return otherPlaying(object(), *this);
}

void ParticleEmitter::onFrame() {
  const float dt = deltaTime();
  const Vec3 fall(0.0f, -gravity * dt, 0.0f);
  std::size_t i = 0;
  while (i < alive_) {
    Particle& p = particles_[i];
    p.age += dt;
    if (p.age >= p.lifetime) {
      p = particles_[--alive_];
      continue;
    }
    p.velocity += fall;
    p.position += p.velocity * dt;
    ++i;
  }
  if (finishPending_ && alive_ == 0 && !childrenPlaying()) {
    finishPending_ = false;
    if (disableWhenDone) {
      object().setActive(false);
    }
  }
}

}  // namespace platform
