/*
 * Runs a block's life from its first number to its break. Each hit goes through takeDamage, which
 * lowers the value, redraws the label, starts the swell routine unless one is running, and calls
 * breakApart once nothing is left. The value, the swell flag and the trace counters are shared by
 * these steps, and breakApart comes last because it destroys the object.
 */
#include "game/targets/HexBlock.h"

#include "game/common/LabelText.h"
#include "game/common/Saturate.h"
#include "game/flow/GameManager.h"
#include "game/ui/UpgradeManager.h"
#include "platform/core/Object.h"
#include "platform/core/Trace.h"
#include "platform/fx/MeshFracture.h"
#include "platform/time/DelayedCalls.h"
#include "platform/time/RoutineSystem.h"
#include "platform/tween/Tweens.h"

namespace game {

namespace {

constexpr std::int32_t kGrowingBlocksLevel = 28;
constexpr double kRaiseDelay = 0.2;
constexpr std::int32_t kBreakAtOnce = 999999;
constexpr float kSwell = 1.2f;
constexpr float kSwellSeconds = 0.1f;
constexpr double kSwellHold = 0.11;
constexpr double kSwellRest = 0.1;

}  // namespace

void HexBlock::describe(platform::TypeBuilder<HexBlock>& type) {
  type.field("vText", &HexBlock::vText).markRequired();
  type.field("value", &HexBlock::value);
  type.field("isShaking", &HexBlock::isShaking);
  type.field("saveScale", &HexBlock::saveScale);
  type.field("destroyAtStart", &HexBlock::destroyAtStart);
}

std::string HexBlock::displayValue(std::int32_t value) {
  if (value <= 999) {
    return std::to_string(value);
  }
  const std::int32_t thousands = value / 1000;
  const std::int32_t rest = value % 1000;
  // Integer division drops digits and never rounds: 12345 gives 12 thousands and a rest of 345,
  // and 345 / 100 is 3, so "12.3k".
  if (value <= 99999 && rest >= 100) {
    return std::to_string(thousands) + "." + std::to_string(rest / 100) + "k";
  }
  return std::to_string(thousands) + "k";
}

void HexBlock::onFirstRun() {
  saveScale = transform().localScale();
  isShaking = false;
  startValue_ = value;
  const GameManager* game = GameManager::instance.get();
  // Without a game manager the block counts as one of the early levels and shows its scene value
  // at once.
  if (game == nullptr || game->level < kGrowingBlocksLevel) {
    showValue();
  } else {
    showText(vText, {});
    platform::invoke(*this, "initNewValue", kRaiseDelay, &HexBlock::initNewValue);
  }
  if (destroyAtStart) {
    takeDamage(kBreakAtOnce);
  }
}

void HexBlock::initNewValue() {
  const UpgradeManager* shop = UpgradeManager::instance.get();
  const std::int32_t raise = shop != nullptr ? shop->getDamageUpgradeValue() : 0;
  // The sum is made in 64 bits, so it cannot overflow before it is brought back to 32.
  value = saturate(static_cast<std::int64_t>(value) + raise);
  startValue_ = value;
  showValue();
}

void HexBlock::showValue() {
  showText(vText, getDisplayValue());
}

void HexBlock::setValue(std::int32_t val) {
  value = val;
  startValue_ = val;
  showValue();
}

void HexBlock::takeDamage(std::int32_t damage) {
  if (object().isDestroying()) {
    return;  // broken already: the pieces are flying, the block goes at the frame's end
  }
  value = saturate(static_cast<std::int64_t>(value) - damage);
  ++hits_;
  showValue();
  if (!isShaking) {
    platform::startRoutine(*this, "shake", shake());
  }
  if (value > 0) {
    return;
  }
  breakApart();
}

void HexBlock::breakApart() {
  platform::trace("blockBroken", {{"block", std::string_view(object().name())},
                                  {"value", startValue_},
                                  {"hits", hits_},
                                  {"z", transform().position().z}});
  // The killing hit may have just started a swell; its tweens carry this object as their id, so
  // they are stopped before the object goes.
  platform::killTweens(object());
  if (auto* fracture = getComponent<platform::MeshFracture>()) {
    fracture->fracture();
  }
  object().destroy();
}

platform::Routine HexBlock::shake() {
  if (isShaking) {
    co_return;
  }
  isShaking = true;
  platform::tweenLocalScale(object(), saveScale * kSwell, kSwellSeconds).setId(object());
  // The hold of 0.11 s outlasts the 0.1 s growth, so the two scale tweens do not overlap; with the
  // 0.1 s rest the flag stays up for about 0.21 s.
  co_await platform::wait(kSwellHold);
  platform::tweenLocalScale(object(), saveScale, kSwellSeconds).setId(object());
  co_await platform::wait(kSwellRest);
  isShaking = false;
}

}  // namespace game
