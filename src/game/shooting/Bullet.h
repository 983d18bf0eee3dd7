#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TrailRenderer.h"

namespace game {

/// A pooled projectile. Turned active by a shooter, it flies along its own
/// forward axis for the squad's range (a flight time: PlayerController's
/// `distance`, in seconds), hurts the first thing it touches, leaves a splat in
/// its colour and goes back to the pool by turning inactive.
class Bullet final : public platform::Behaviour {
  SR_COMPONENT(Bullet, platform::Behaviour)

 public:
  /// World units per second.
  float speed = 5.0f;
  /// Hit value, written by the shooter for every shot.
  std::int32_t damage = 0;
  /// Game time when the bullet was last turned active, in seconds.
  double startTime = 0.0;
  /// The base of the trail's colour (scene data).
  std::shared_ptr<platform::Material> sharedMaterial;
  /// This bullet's own copy of sharedMaterial, recoloured at every shot.
  std::shared_ptr<platform::Material> trailMaterial;
  platform::Ref<platform::MeshRenderer> meshRenderer;
  platform::Ref<platform::TrailRenderer> trailRenderer;

  static void describe(platform::TypeBuilder<Bullet>& type);

  /// The body renderer of a bullet object, the one a shooter colours.
  [[nodiscard]] static platform::MeshRenderer* bodyOf(const platform::Object& bullet) noexcept;

  void onTrigger(platform::Collider& other) override;

 protected:
  void onCreate() override;
  void onEnable() override;
  void onFrame() override;

 private:
  [[nodiscard]] platform::Vec4 bodyColour() const noexcept;
  void hitLetterCard(platform::Object& card) const;
  void splat();

  // Which copy of the pool this is and how often it has been fired: together
  // they name one shot in the trace.
  std::int64_t poolSlot_ = 0;
  std::int64_t shots_ = 0;
};

}  // namespace game
