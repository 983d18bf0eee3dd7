#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/render/Animator.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Text.h"

namespace game {

/// A letter shooter: a squad member, a loose shooter on the track, or one of
/// the figures of the ending. It shows its letter value on its labels and in the
/// colour of its body, derives its damage from the letter, and fires a volley of
/// pooled bullets from its active turrets whenever its fire interval has passed.
class ShootManager final : public platform::Behaviour {
  SR_COMPONENT(ShootManager, platform::Behaviour)

 public:
  // Scene data of the shooter template.
  /// Turret sets; a turret is a child whose world placement is a muzzle.
  std::vector<platform::Ref<platform::Object>> tripleShotTurrets;
  std::vector<platform::Ref<platform::Object>> singleShotTurrets;
  std::vector<platform::Ref<platform::Object>> dualShotTurrets;
  /// The body, coloured by the letter (required).
  platform::Ref<platform::SkinnedMeshRenderer> skm;
  /// A second renderer that takes the letter colour too (optional).
  platform::Ref<platform::MeshRenderer> mshr;
  platform::Ref<platform::Animator> animator;
  /// Labels showing the letter value.
  std::vector<platform::Ref<platform::Text>> valueTexts;
  /// Moved out of sight when the shooter first runs (optional).
  platform::Ref<platform::Object> effectorTransform;

  // State, written by the squad and by the shooter itself. Described too, so
  // that a copy of a live shooter keeps its letter and its switches.
  /// The turrets that fire: the single set until changeFireType picks another.
  std::vector<platform::Ref<platform::Object>> activePlayerTurrets;
  /// Seconds between two volleys.
  float fireRate = 0.0f;
  /// Hit value handed to every bullet of a volley.
  std::int32_t damage = 0;
  /// The letter: index 0 shows 2, index 10 shows 2048. Never below 0 after amendIndex.
  std::int32_t letterIndex = 0;
  /// The current letter material, from the registry's letter colours.
  std::shared_ptr<platform::Material> mat;
  /// Volleys fire only while this is true.
  bool canShoot = true;
  /// A merge spin may start only while this is true.
  bool canRotate = false;
  /// Game time of the last volley, in seconds.
  double lastFireTime = 0.0;

  static void describe(platform::TypeBuilder<ShootManager>& type);

  /// The game's short number format ("2K", "1M", "2B"), for every value it shows.
  [[nodiscard]] static std::string getValueDisplay(std::int32_t value);

  /// Fires one volley now: one pooled bullet per active turret.
  void Shoot();
  /// 2 selects the dual set, 1 the single set, anything else the triple set.
  void changeFireType(std::int32_t val);
  void setIndex(std::int32_t index);
  [[nodiscard]] std::int32_t getIndex() const noexcept { return letterIndex; }
  /// Shows the current letter (labels, colour, damage); with `useSplat` the
  /// merge effects too.
  void createLetter(bool useSplat);
  void createSplat();
  void createStars();
  void updateFireRate(float rate) noexcept { fireRate = rate; }
  /// Damage from the letter, the squad's bonus and its minimum.
  void updateDamage();
  void enableAnimator();
  void playAnim(std::string_view name);
  void startShooting() noexcept { canShoot = true; }
  void stopShooting() noexcept { canShoot = false; }
  /// Changes the letter by `amount` steps (never below 0). A rise spins the
  /// shooter once, unless a spin began less than 0.2 s ago, and holds its fire
  /// until the spin ends.
  void amendIndex(std::int32_t amount, bool isMerge);
  void reanbleRotation() noexcept { canRotate = true; }
  /// Removes the shooter's own body: members move with the squad, not by physics.
  void destroyRigidBody();
  /// One full turn about the shooter's up axis over 0.75 s.
  void jump();

 protected:
  void onFirstRun() override;
  void onFrame() override;

 private:
  /// The colour of the letter material, white without one.
  [[nodiscard]] platform::Vec4 letterColour() const noexcept;
};

}  // namespace game
