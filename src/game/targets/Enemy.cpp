/*
 * Runs a numbered target, either a standing block or a bat swept from side to side by its carrier.
 * takeDamage lowers the value, starts the hit reaction and, at 0 or below, hands over to one of
 * two deaths. A bat bursts at once, while a block slides back first in a routine; both pay out and
 * leave their trace through burst. The first run records the payout, the starting value and the
 * resting scale and depth, which later steps rely on while the value and the transforms change.
 */
#include "game/targets/Enemy.h"

#include "game/common/LabelText.h"
#include "game/common/PooledEffect.h"
#include "game/common/Saturate.h"
#include "game/common/Tags.h"
#include "game/common/ValueDisplay.h"
#include "game/flow/GameManager.h"
#include "game/squad/PlayerController.h"
#include "platform/core/Object.h"
#include "platform/core/Trace.h"
#include "platform/render/MeshRenderer.h"
#include "platform/time/RoutineSystem.h"
#include "platform/tween/Tweens.h"

namespace game {

using platform::Object;
using platform::Vec3;

namespace {

constexpr std::int32_t kValuePerPayStep = 100;
constexpr std::int32_t kPayPerStep = 2;
constexpr std::int32_t kBasePay = 2;
// A sweep takes 1.5 to 2.25 s and starts after 0.5 to 2 s, so bats do not move in step.
constexpr double kSweepBase = 1.5;
constexpr double kSweepSpread = 0.75;
constexpr double kStartDelayBase = 0.5;
constexpr double kStartDelaySpread = 1.5;
constexpr double kPauseAtEachEnd = 0.1;
// The hit reaction: out for 0.1 s, a beat, back for 0.1 s, a beat.
constexpr float kShakeSeconds = 0.1f;
constexpr double kShakeHold = 0.11;
constexpr double kShakeRest = 0.1;
constexpr float kBatJerkBack = 0.35f;
constexpr float kBlockSwell = 1.2f;
// A dying block slides 5 units back over 1.25 s and bursts 0.35 s in.
constexpr float kPushBack = 5.0f;
constexpr float kPushSeconds = 1.25f;
constexpr double kBurstDelay = 0.35;
constexpr Vec3 kCoinsAbove{0.0f, 0.25f, 0.0f};

// Without a GameManager the draw is 0, which gives the shortest sweep, 1.5 s, and the shortest
// start delay, 0.5 s.
double nextShared() {
  GameManager* game = GameManager::instance.get();
  return game != nullptr ? game->rand.nextDouble() : 0.0;
}

}  // namespace

void Enemy::describe(platform::TypeBuilder<Enemy>& type) {
  type.field("vText", &Enemy::vText).markRequired();
  type.field("value", &Enemy::value);
  type.field("isShaking", &Enemy::isShaking);
  type.field("saveScale", &Enemy::saveScale);
  type.field("moneyBonus", &Enemy::moneyBonus);
  type.field("isBat", &Enemy::isBat);
  type.field("movingTransform", &Enemy::movingTransform);
  type.field("skullImage", &Enemy::skullImage);
  type.field("splatColor", &Enemy::splatColor);
  type.field("speed", &Enemy::speed);
  type.field("isDead", &Enemy::isDead);
  type.field("saveBatZ", &Enemy::saveBatZ);
  type.check([](const Enemy& enemy, platform::DataCheck& faults) {
    const Object* carrier = enemy.movingTransform.get();
    // Blocks have no use for a carrier, so the rules below apply to bats alone.
    if (!enemy.isBat) {
      return;
    }
    if (carrier == nullptr) {
      faults.fail("movingTransform", "a bat (isBat) needs its carrier, the object that sweeps it");
    } else if (!carrier->isAncestorOf(enemy.object())) {
      faults.fail("movingTransform",
                  "a bat's carrier must hold the bat, or the bat would not move with it");
    }
  });
}

std::int32_t Enemy::payoutFor(std::int32_t value) noexcept {
  // The integer division pays by full hundreds: 99 gives 2, 100 gives 4 and 250 gives 6.
  return (value / kValuePerPayStep) * kPayPerStep + kBasePay;
}

void Enemy::onFirstRun() {
  isDead = false;
  // Fixed from the value before any hit, so damage does not lower the payout.
  moneyBonus = payoutFor(value);
  startValue_ = value;
  // The shake returns to this stored scale, so it must be taken while the object is at rest.
  saveScale = transform().localScale();
  if (isBat) {
    if (const Object* carrier = movingTransform.get()) {
      saveBatZ = carrier->transform().localPosition().z;
    }
  }
  isShaking = false;
  showValue();
  if (isBat) {
    // A draw of 0.4 gives 0.4 * 0.75 + 1.5 = 1.8 s for one crossing.
    moveGate(static_cast<float>(nextShared() * kSweepSpread + kSweepBase));
  }
}

void Enemy::showValue() {
  showText(vText, valueDisplay(value));
}

// The payout is not recomputed here. It follows the new value when this runs before the first run,
// as it does for blocks of a BlockStack.
void Enemy::setValue(std::int32_t v) {
  value = v;
  startValue_ = v;
  showValue();
}

void Enemy::moveGate(float s) {
  speed = s;
  platform::startRoutine(*this, "moveGateCo", moveGateCo());
}

platform::Routine Enemy::moveGateCo() {
  co_await platform::wait(nextShared() * kStartDelaySpread + kStartDelayBase);
  while (true) {
    // Looked up again on each pass, because the carrier may be gone after a wait; the loop then
    // ends.
    Object* carrier = movingTransform.get();
    if (carrier == nullptr) {
      co_return;
    }
    // Between x and -x about the parent's centre.
    platform::tweenLocalPositionX(*carrier, -carrier->transform().localPosition().x, speed)
        .setId(object());
    co_await platform::wait(static_cast<double>(speed) + kPauseAtEachEnd);
  }
}

void Enemy::takeDamage(std::int32_t damage) {
  if (isDead) {
    return;
  }
  // Computed in 64 bits and held to the 32-bit range. Overkill leaves a negative value: 5 less 8
  // is -3.
  value = saturate(static_cast<std::int64_t>(value) - damage);
  ++hits_;
  showValue();
  // A hit during a running shake still counts as damage but does not start a second one, whose
  // tweens would fight the first.
  if (!isShaking) {
    platform::startRoutine(*this, "shake", shake());
  }
  if (value > 0) {
    return;
  }
  // Clears the zero or negative number that showValue has just written.
  showText(vText, {});
  // Set before the death begins. A block stays for another 0.35 s, and hits in that time must not
  // start a second death and payout.
  isDead = true;
  if (isBat) {
    batDie();
  } else {
    platform::startRoutine(*this, "blockDie", blockDie());
  }
}

platform::Routine Enemy::shake() {
  // Tested here as well as in takeDamage, since the flag is not set until this body runs.
  if (isShaking) {
    co_return;
  }
  isShaking = true;
  if (isBat) {
    if (Object* carrier = movingTransform.get()) {
      // Both jerks aim at depths taken from saveBatZ, not from the present position, so repeated
      // hits do not make the bat drift.
      platform::tweenLocalPositionZ(*carrier, saveBatZ + kBatJerkBack, kShakeSeconds);
    }
    // Slightly longer than the 0.1 s tween, so the way out is complete before the way back starts.
    co_await platform::wait(kShakeHold);
    // The bat may have died during the wait, so the carrier is looked up again.
    if (Object* carrier = movingTransform.get()) {
      platform::tweenLocalPositionZ(*carrier, saveBatZ, kShakeSeconds);
    }
    co_await platform::wait(kShakeRest);
  } else {
    platform::tweenLocalScale(object(), saveScale * kBlockSwell, kShakeSeconds).setId(object());
    co_await platform::wait(kShakeHold);
    platform::tweenLocalScale(object(), saveScale, kShakeSeconds).setId(object());
    co_await platform::wait(kShakeRest);
  }
  isShaking = false;
}

// Called before either death destroys anything, as the effects and the trace need the object's
// final position.
void Enemy::burst(const platform::Vec4& splashColour) {
  const Vec3 at = transform().position();
  playPooledEffect(poolKeys::kSplat, at, EffectTint::OwnAndFirstChild, splashColour);
  playPooledEffect(poolKeys::kGoldCoinBlast, at + kCoinsAbove);
  if (PlayerController* squad = PlayerController::instance.get()) {
    squad->addMoney(moneyBonus);
  }
  platform::trace("enemyDied", {{"enemy", std::string_view(object().name())},
                                {"kind", isBat ? "bat" : "block"},
                                {"value", startValue_},
                                {"payout", moneyBonus},
                                {"hits", hits_},
                                {"z", at.z}});
}

void Enemy::batDie() {
  Object* carrier = movingTransform.get();
  if (carrier != nullptr) {
    platform::killTweens(*carrier);  // the sweep and any jerk stop where they are
  }
  burst(splatColor);
  if (carrier != nullptr) {
    // The carrier is an ancestor of the bat, so destroying it removes both; destroying the bat
    // alone would leave an empty carrier behind.
    carrier->destroy();  // with the bat on it
  } else {
    object().destroy();
  }
}

platform::Routine Enemy::blockDie() {
  platform::tweenLocalPositionZ(object(), transform().localPosition().z + kPushBack, kPushSeconds);
  if (Object* skull = skullImage.get()) {
    skull->setActive(true);
  }
  co_await platform::wait(kBurstDelay);
  // Stops the slide well before its full 5 units, so the effects appear where the block comes to
  // rest.
  platform::killTweens(object());
  const platform::MeshRenderer* body = getComponent<platform::MeshRenderer>();
  // The splash takes the block's own colour, with a vector of ones standing in when it has no
  // renderer.
  burst(body != nullptr ? body->color() : platform::Vec4(1.0f));
  object().destroy();
}

}  // namespace game
