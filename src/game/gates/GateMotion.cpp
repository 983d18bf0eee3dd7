#include "game/gates/GateMotion.h"

#include "game/flow/GameManager.h"
#include "platform/tween/Tweens.h"

namespace game::gates {

float drawShared(float minimum, float maximum) {
  GameManager* level = GameManager::instance.get();
  return level != nullptr ? level->GetRandomFloat(minimum, maximum) : minimum;
}

platform::Routine slide(platform::Ref<platform::Object> gate, float seconds) {
  co_await platform::wait(static_cast<double>(drawShared(kFirstWaitMin, kFirstWaitMax)));
  while (platform::Object* moving = gate.get()) {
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
  const platform::Vec3 rest = pulsing->transform().localScale();
  platform::tweenLocalScaleX(*pulsing, rest.x * kPulseScale, kPulseTweenSeconds);
  platform::tweenLocalScaleY(*pulsing, rest.y * kPulseScale, kPulseTweenSeconds);
  co_await platform::wait(kPulseHoldSeconds);
  if ((pulsing = gate.get()) != nullptr) {
    platform::tweenLocalScaleX(*pulsing, rest.x, kPulseTweenSeconds);
    platform::tweenLocalScaleY(*pulsing, rest.y, kPulseTweenSeconds);
  }
}

void paint(const std::vector<platform::Ref<platform::MeshRenderer>>& frame,
           const platform::Ref<platform::MeshRenderer>& pane,
           const std::shared_ptr<platform::Material>& frameMaterial,
           const std::shared_ptr<platform::Material>& paneMaterial) {
  for (const auto& part : frame) {
    if (platform::MeshRenderer* renderer = part.get()) {
      renderer->setSharedMaterial(frameMaterial);
    }
  }
  if (platform::MeshRenderer* renderer = pane.get()) {
    renderer->setSharedMaterial(paneMaterial);
  }
}

}  // namespace game::gates
