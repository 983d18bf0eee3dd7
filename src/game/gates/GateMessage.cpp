#include "game/gates/GateMessage.h"

#include "platform/core/Clock.h"
#include "platform/core/Object.h"
#include "platform/core/Trace.h"
#include "platform/time/RoutineSystem.h"
#include "platform/tween/Tweens.h"

namespace game {

void GateMessage::describe(platform::TypeBuilder<GateMessage>& type) {
  type.field("myText", &GateMessage::myText);
}

void GateMessage::onCreate() {
  startScale_ = transform().localScale();
}

void GateMessage::onEnable() {
  // Shown again after an earlier showing, it starts from the template's look.
  transform().setLocalScale(startScale_);
  shownAt_ = clock().time();
  myText = getComponent<platform::Text>();
  if (const platform::Text* label = myText.get()) {
    platform::trace("gateMessageShown", {{"text", std::string_view(label->text)},
                                         {"green", label->color.y > label->color.x}});
  }
  platform::startRoutine(*this, "shakeScale", shakeScale());
}

platform::Routine GateMessage::shakeScale() {
  // Both end scales are absolute, whatever scale the template starts at.
  platform::tweenLocalScale(object(), platform::Vec3(kSwellScale), kSwellSeconds)
      .onComplete(object(), [](platform::Object& message) {
        platform::tweenLocalScale(message, platform::Vec3(1.0f), kSettleSeconds);
      });
  co_await platform::wait(kHoldSeconds);
  platform::startRoutine(*this, "fade", fade());
}

platform::Routine GateMessage::fade() {
  platform::Text* label = myText.get();
  if (label == nullptr) {
    co_return;
  }
  platform::Vec4 colour = label->color;
  for (int step = 1; step <= kFadeSteps; ++step) {
    // Ten subtractions from 1 leave about 0, not exactly: no clamp needed or wanted.
    colour.w -= kFadeStep;
    if ((label = myText.get()) != nullptr) {
      label->setColor(colour);
    }
    // Each step waits for its own moment after the first run rather than for
    // 0.1 s after the frame that ran the last one, so that frames rounding
    // every wait up do not stretch the fade: the removal comes at 1.65 s.
    const double due = shownAt_ + kHoldSeconds + kFadeStepSeconds * step;
    co_await platform::wait(due - clock().time());
  }
  object().setActive(false);  // free for the next gate
}

}  // namespace game
