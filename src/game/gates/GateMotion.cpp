/*
 * Moves, pulses and colours a gate on behalf of the behaviour that owns it. The slide and the
 * pulse are routines started on that behaviour; each holds a reference to the gate and looks it up
 * again after a wait, since the gate may be gone by then. The slide changes only position and the
 * pulse only scale, so both can run at once.
 */
#include "game/gates/GateMotion.h"

#include "game/flow/DataManager.h"
#include "game/flow/GameManager.h"
#include "platform/core/Object.h"
#include "platform/time/Routine.h"
#include "platform/time/RoutineSystem.h"
#include "platform/tween/Tweens.h"

namespace game::gates {

namespace {

platform::Routine slide(platform::Ref<platform::Object> gate, float seconds) {
  co_await platform::wait(static_cast<double>(drawShared(kFirstWaitMin, kFirstWaitMax)));
  while (platform::Object* moving = gate.get()) {
    // Read afresh on each pass, so the gate swings about local x 0: from 2 it goes to -2, then
    // back to 2. A gate placed at 0 stays there.
    const float x = moving->transform().localPosition().x;
    platform::tweenLocalPositionX(*moving, -x, seconds).setId(*moving);
    // Counted from the start of the slide: the gate rests a moment at each end.
    co_await platform::wait(static_cast<double>(seconds + kRestSeconds));
  }
}

platform::Routine pulse(platform::Ref<platform::Object> gate) {
  platform::Object* pulsing = gate.get();
  if (pulsing == nullptr) {
    co_return;
  }
  // Taken before the tweens start, because the way back needs the unswollen size: x 1 goes to 1.17
  // and returns to 1.
  const platform::Vec3 rest = pulsing->transform().localScale();
  platform::tweenLocalScaleX(*pulsing, rest.x * kPulseScale, kPulseTweenSeconds);
  platform::tweenLocalScaleY(*pulsing, rest.y * kPulseScale, kPulseTweenSeconds);
  // The wait runs from the start of the swell: the swell ends at 0.1 s, the gate stays large until
  // 0.15 s and is back by 0.25 s.
  co_await platform::wait(kPulseHoldSeconds);
  if ((pulsing = gate.get()) != nullptr) {
    platform::tweenLocalScaleX(*pulsing, rest.x, kPulseTweenSeconds);
    platform::tweenLocalScaleY(*pulsing, rest.y, kPulseTweenSeconds);
  }
}

}  // namespace

float drawShared(float minimum, float maximum) {
  GameManager* level = GameManager::instance.get();
  return level != nullptr ? level->GetRandomFloat(minimum, maximum) : minimum;
}

float drawSlideSeconds() {
  return drawShared(kSlideSecondsMin, kSlideSecondsMax);
}

void startSlide(platform::Behaviour& gate, float seconds) {
  platform::startRoutine(gate, "moveGateCo", slide(gate.object(), seconds));
}

void startPulse(platform::Behaviour& gate) {
  platform::startRoutine(gate, "shakeScale", pulse(gate.object()));
}

void paint(const std::vector<platform::Ref<platform::MeshRenderer>>& frame,
           const platform::Ref<platform::MeshRenderer>& pane, MaterialOf frameMaterial,
           MaterialOf paneMaterial) {
  const DataManager* registry = DataManager::instance.get();
  if (registry == nullptr) {
    return;
  }
  for (const auto& part : frame) {
    if (platform::MeshRenderer* renderer = part.get()) {
      renderer->setSharedMaterial(registry->*frameMaterial);
    }
  }
  if (platform::MeshRenderer* renderer = pane.get()) {
    renderer->setSharedMaterial(registry->*paneMaterial);
  }
}

}  // namespace game::gates
