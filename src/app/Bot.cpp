#include "app/Bot.h"

#include "platform/core/Scene.h"

namespace app {

void Bot::play(const platform::Scene& current, const Deliver& deliver) {
  if (&current != seen_) {
    seen_ = &current;
    loadedAt_ = current.clock().time();
  }
  if (current.clock().time() - loadedAt_ < 0.5) {
    return;
  }
  AppEvent press;
  press.kind = AppEvent::Kind::Press;
  for (const char* name : {"ResumeButton", "StartButton", "NextButton", "RetryButton"}) {
    press.button = name;
    if (deliver(press)) {
      return;
    }
  }
}

}  // namespace app
