#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "game/common/DistributeInteger.h"
#include "game/common/IndexUpdateEvent.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/time/Routine.h"
#include "platform/ui/Text.h"

namespace game {

class GameManager;
class ShootManager;

/// The player object, parent of the squad: the squad-wide shooting stats that
/// gates and the shop change and hand on to every member, the starting letter,
/// the wallet of money and gems with its labels, and the index update event.
///
/// The members are the direct children of the player object that carry a
/// ShootManager; the lead member is the first child.
class PlayerController final : public platform::Behaviour {
  SR_COMPONENT(PlayerController, platform::Behaviour)

 public:
  static constexpr std::int32_t kMinDamage = 2;

  /// The squad of the current scene.
  static inline platform::Ref<PlayerController> instance;

  // Scene data.
  platform::Ref<GameManager> gameManager;
  /// Raised with the starting letter; made at creation when the scene gives none.
  std::shared_ptr<IndexUpdateEvent> indexUpdateEvent;
  /// Lowest damage a member's bullet may do.
  std::int32_t minDamage = kMinDamage;
  /// Range in seconds of bullet flight: start value and bounds.
  float minDistance = 0.35f;
  float maxDistance = 0.75f;
  /// Seconds between volleys: the start value and slowest fire (min), and the
  /// fastest fire a gate can give (max).
  float minFireRate = 0.5f;
  float maxFireRate = 0.1f;
  /// Time base of a merge, in seconds.
  float internalSpeed = 0.13f;
  platform::Ref<platform::Text> moneyValueText;
  platform::Ref<platform::Text> gemValueText;
  std::int32_t moneyRewardForLevelCompletion = 100;
  /// Speed of the fall through the ring column, units per second.
  float fallSpeed = 10.0f;

  // State.
  /// Added to every member's damage.
  std::int32_t damageBonus = 0;
  /// Seconds a member waits between two volleys.
  float fireRate = 0.0f;
  /// Seconds a bullet flies: the squad's range.
  float distance = 0.0f;
  /// 1 single shot, 2 dual shot, 3 triple shot.
  std::int32_t fireType = 1;
  /// The starting letter every member gets; kept as "LevelIndex".
  std::int32_t letterIndex = 0;
  /// Kept as "Money" and "Gem".
  std::int32_t moneyValue = 0;
  std::int32_t gemValue = 0;
  /// The squad counts as finished (0.25 s after the finish line).
  bool playFinishedLevel = false;
  bool finishLineCrossed = false;
  bool isJumping = false;
  platform::Vec3 finalJumpPos{0.0f};
  bool finalJumpStart = false;

  static void describe(platform::TypeBuilder<PlayerController>& type);

  // Starting letter and its event.
  /// Raises the starting letter by one (the shop's starting-letter upgrade)
  /// and flushes; the highest index stays as it is.
  void increment2048Index();
  /// Raises the index update event with the starting letter; also a delayed call.
  void triggerIndexUpdateEvent();
  /// Gives the lead member the letter `level` and lets it redraw it.
  void updateValue(std::int32_t level);

  // Wallet.
  /// Starts a money count-up of `amount`.
  void addMoney(std::int32_t amount);
  /// The count-up: three parts with a short random wait before each, then
  /// "Money" written and flushed once at the end.
  platform::Routine addMoneyCo(std::int32_t amount);
  /// `total` in `divider` whole parts, larger first (a lazily walked sequence).
  [[nodiscard]] static IntegerParts DistributeInteger(std::int32_t total,
                                                      std::int32_t divider) noexcept {
    return {total, divider};
  }
  void addGem(std::int32_t amount);
  [[nodiscard]] std::int32_t getAvailableMoney() const noexcept { return moneyValue; }
  [[nodiscard]] std::int32_t getAvailableGem() const noexcept { return gemValue; }
  /// Spends when the balance covers it; otherwise does nothing.
  void useMoney(std::int32_t amount);
  void useGem(std::int32_t amount);
  /// Spends as useMoney and useGem do, and writes the balance, but leaves the
  /// flush to the caller: a purchase saves what it paid and what it bought in
  /// one flush, so that no kill in between keeps the one without the other.
  /// False when the balance does not cover the amount.
  bool takeMoney(std::int32_t amount);
  bool takeGem(std::int32_t amount);

  // Stat changes: the shop's upgrades (unbounded) and the gates' (clamped).
  void upgradeDamage(std::int32_t amount);
  void upgradeFireRate(float amount);
  void updateDamage(std::int32_t appendAmount);
  /// Range + amount x 0.01 s, held within [minDistance, maxDistance].
  void updateDistance(std::int32_t amount);
  /// Interval - appendAmount x 0.005 s, held within [maxFireRate, minFireRate].
  void updateFireRate(std::int32_t appendAmount);
  void updateFireType(std::int32_t type);

  // Operations on every member, in child order.
  void createLetter(std::int32_t index);
  void createLetterInChildren();
  /// Changes every member's letter index by `updateValue` (never below 0; a
  /// rise spins the member); the value gates' multiply and divide. `rotate`
  /// changes nothing.
  void amendLetterIndex(std::int32_t updateValue, bool rotate);
  void updateLetteIndexrInChildren(std::int32_t updateValue, bool rotate);
  void updateDamageInChildren();
  void updateFireRateInChildren();
  void updateFireTypeInChildren();
  void startShooting();
  void stopShooting();
  void enableAnimatorsInChildren();
  void playAnimation(std::string_view ani);
  /// The largest letter index among the members; 0 without members.
  [[nodiscard]] std::int32_t getBiggestLetter() const noexcept;
  /// With no member left: stops the player and ends the level, done after the
  /// finish, failed before it, once: a member that touches two things in the
  /// same step is knocked out by the first and the level does not end twice.
  void checkGameOver();

  // Formation and merging.
  /// The loose shooter `newKid` touched the member `oldKid`: with the same
  /// letter it merges into the lead member; with another it is punched away
  /// and, from letter index 1 up, leaves a copy one letter lower that slides
  /// ahead into the squad's path. Nothing happens for an object that already
  /// hangs under the player.
  void addNewChild(platform::Object& newKid, platform::Object& oldKid);
  /// Split copies made at load, so that punching a newcomer away makes no
  /// scene object in the middle of play: at least kSplitCopiesAhead, and
  /// kSplitCopiesPerLoose for each loose shooter on the track (its own split
  /// and its copy's, which slides into the squad's path to be met again). A
  /// play that splits more copies than that makes the rest as it goes.
  static constexpr std::size_t kSplitCopiesAhead = 6;
  static constexpr std::size_t kSplitCopiesPerLoose = 2;
  /// Makes the split copies ahead of time from the first loose shooter under
  /// `track` (the level as loaded), inactive; without one, nothing.
  void prepareSplitCopies(const platform::Object& track);
  /// Absorbs one newcomer into whatever member leads one frame later; the
  /// lead rises one letter with its merge effects.
  platform::Routine mergeLetters(platform::Ref<platform::Object> newKid);
  /// Knocks the member `sht` out: it stays behind, idle and silent, and goes
  /// 5 s later (after the finish it stays). `by` names what knocked it out,
  /// for the trace. An object that is not a member is left alone; the game
  /// over test runs either way.
  void deleteShooter(platform::Object& sht, std::string_view by = {});

  // Contacts.
  /// Sorts a collision of a member's collider with the track by the other
  /// object's tag.
  void onCollision(const platform::Collision& collision) override;
  /// The platform end starts the final jump; a ring of the column cracks, or
  /// throws confetti when it is the ring of the lead member's letter.
  void onTrigger(platform::Collider& other) override;

  // Pickups, ramps and the finish run.
  /// Acts on a money pile, a gem, a ramp or the finish line that a member
  /// touched; false for any other object.
  bool finishRunContact(platform::Object& other);
  /// The ramp jump: up 2.15 and down again, shooting paused; a ramp touched
  /// meanwhile is ignored.
  platform::Routine jump();
  /// From the platform end onto the ring column, the spinning fall through it
  /// and the landing that completes the level.
  platform::Routine finalJump();
  /// The squad counts as finished (0.25 s after the finish line).
  void setPlayFinishedLevel();
  /// Hands `val` to the player's MainPlayerMovement.amendSpeed.
  void amendSpeed(float val);

 protected:
  void onCreate() override;
  void onFirstRun() override;

 private:
  void initMoney();
  void initIndex();
  [[nodiscard]] GameManager* levelController() const noexcept;
  template <class F>
  void forEachMember(F action) const;
  void leaveSplitCopy(platform::Object& newKid);
  /// A copy of `newKid` where it stands: one made ahead of time, given its
  /// letter, name and placement, or else a new one.
  platform::Object& makeSplitCopy(platform::Object& newKid);
  void punchAway(platform::Object& newKid);

  /// The lead's letter index when the ring column was built: its landing
  /// ring's. A lead knocked out in the bonus run leaves the column as it was
  /// built, so the rings above the landing ring still crack.
  std::int32_t ringColumnLetter_ = 0;
  /// The last member is gone and the level was ended for it.
  bool gameOver_ = false;
  /// The split copies made ahead of time; the first splitCopiesUsed_ are in play.
  std::vector<platform::Ref<platform::Object>> splitCopies_;
  std::size_t splitCopiesUsed_ = 0;
};

}  // namespace game
