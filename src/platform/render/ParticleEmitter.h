#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/FieldDescription.h"
#include "platform/core/Ref.h"

namespace platform {

/// A short burst of round particles: when its object turns active the emitter
/// throws `burstCount` particles from the object's position in random
/// directions; they fly at `speed`, fall with `gravity`, shrink and fade over
/// `lifetime`. Particles live in world space, so moving the object afterwards
/// leaves them where they are.
///
/// When every particle has ended (also those of emitters below it), an emitter
/// with `disableWhenDone` turns its object inactive: a pooled effect is free
/// for the next use as soon as it has finished playing. Only the root emitter
/// of an effect does this: one below another emitter has the flag cleared at
/// its first run, so that the effect comes back whole when it is reused.
class ParticleEmitter final : public Behaviour {
  SR_COMPONENT(ParticleEmitter, Behaviour)

 public:
  struct Particle {
    Vec3 position{0.0f};
    Vec3 velocity{0.0f};
    float age = 0.0f;
    float lifetime = 1.0f;
    float size = 0.1f;
  };

  static void describe(TypeBuilder<ParticleEmitter>& type);

  /// The colour particles are born with (the game sets it before activating).
  Vec4 startColor{1.0f};
  std::int32_t burstCount = 16;
  /// Seconds each particle lives; each one draws between 70 % and 100 % of it.
  float lifetime = 0.6f;
  /// World units per second at birth; each one draws between 50 % and 100 % of it.
  float speed = 4.0f;
  /// Downward pull in world units per second squared (9.81 is the world's gravity).
  float gravity = 9.81f;
  /// Diameter at birth in world units; particles shrink to nothing as they end.
  float size = 0.2f;
  /// How far the directions lean upward: 0 all around, 1 straight up only.
  float upward = 0.3f;
  /// Emits at once whenever the emitter becomes live.
  bool playOnEnable = true;
  /// Turns the object inactive once every particle has ended.
  bool disableWhenDone = true;

  /// Throws a new burst; particles still flying from the last one go on.
  void play();
  /// Ends every particle at once.
  void stop() noexcept;

  /// Makes room for one burst in every emitter under `root` (itself and
  /// inactive ones included), so that an effect made ahead of time throws its
  /// first burst without allocating.
  static void reserveBursts(Object& root);

  /// Particles still flying (only these are drawn).
  [[nodiscard]] std::size_t aliveCount() const noexcept { return alive_; }
  [[nodiscard]] const Particle& particle(std::size_t index) const noexcept {
    return particles_[index];
  }
  [[nodiscard]] bool isPlaying() const noexcept { return alive_ > 0; }

 protected:
  void onFirstRun() override;
  void onEnable() override;
  void onDisable() override;
  void onFrame() override;

 private:
  friend class RenderWorld;

  [[nodiscard]] bool childrenPlaying() const noexcept;

  std::vector<Particle> particles_;  // the first alive_ are flying
  std::size_t alive_ = 0;
  bool finishPending_ = false;
  std::uint32_t renderSlot_ = 0;
};

}  // namespace platform
