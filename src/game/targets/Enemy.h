#pragma once

#include <cstdint>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/time/Routine.h"
#include "platform/ui/Text.h"

namespace game {

/// A numbered target that bullets wear down and that pays money when it dies
/// (tag "Enemy"). Two kinds, by `isBat`:
/// - a bat, which sweeps from side to side across the track on its carrier
///   (`movingTransform`, whose child it is), jerks back when hit, and on death
///   bursts into a splash and coins and is removed with its carrier at once;
/// - a block (such as those of a block stack), which swells when hit, and on
///   death is pushed back along the track, shows its skull and bursts 0.35 s
///   later.
///
/// The payout, (value / 100) x 2 + 2 coins, is fixed from the value the enemy
/// holds when it first runs and paid once, through the squad's money count-up.
/// A dead enemy takes no more hits. Bats draw their sweep from the level's
/// shared generator, so a level replays the same way.
class Enemy final : public platform::Behaviour {
  SR_COMPONENT(Enemy, platform::Behaviour)

 public:
  /// The label that shows the value (scene data, required).
  platform::Ref<platform::Text> vText;
  /// Hits left: scene data, or set by a block stack.
  std::int32_t value = 0;
  /// A hit reaction is running.
  bool isShaking = false;
  /// Local scale at the first run; a block's swell returns to it.
  platform::Vec3 saveScale{1.0f};
  /// Coins paid at death, fixed at the first run.
  std::int32_t moneyBonus = 0;
  /// Bat kind when true, block kind when false (scene data).
  bool isBat = false;
  /// The bat's carrier: sweeps across the track with the bat on it (scene
  /// data, required for a bat).
  platform::Ref<platform::Object> movingTransform;
  /// Hidden at first, shown when a block dies (scene data, optional).
  platform::Ref<platform::Object> skullImage;
  /// Colour of the bat's death splash (scene data).
  platform::Vec4 splatColor{1.0f};
  /// Seconds of one sweep of the bat from one side to the other.
  float speed = 0.0f;
  /// Died: takes no more hits.
  bool isDead = false;
  /// The carrier's local z at the first run; the bat's jerk goes back from it.
  float saveBatZ = 0.0f;

  static void describe(platform::TypeBuilder<Enemy>& type);

  /// Coins an enemy of `value` pays: (value / 100) x 2 + 2, truncating; held
  /// within 32 bits.
  [[nodiscard]] static std::int32_t payoutFor(std::int32_t value) noexcept;

  /// Sets the value and shows it; the payout stays as fixed at the first run.
  void setValue(std::int32_t v);
  /// Subtracts a bullet's damage; at 0 or below the enemy dies.
  void takeDamage(std::int32_t damage);
  void batDie();
  /// The block's death (the routine "blockDie").
  platform::Routine blockDie();
  /// The hit reaction (the routine "shake").
  platform::Routine shake();
  /// Starts the bat's sweep, one crossing taking `s` seconds.
  void moveGate(float s);
  /// The sweep (the routine "moveGateCo"), until the enemy is gone.
  platform::Routine moveGateCo();

 protected:
  void onFirstRun() override;

 private:
  void showValue();
  void burst(const platform::Vec4& splashColour);
  /// The value the player saw before the hits, and the hits it took, for the trace.
  std::int32_t startValue_ = 0;
  std::int32_t hits_ = 0;
};

}  // namespace game
