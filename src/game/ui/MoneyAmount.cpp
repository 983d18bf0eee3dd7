#include "game/ui/MoneyAmount.h"

#include "platform/core/Object.h"

namespace game {

void MoneyAmount::onFirstRun() {
  const auto n = static_cast<std::int64_t>(object().childCount());
  // Removal takes effect at the end of the frame, so the positions stay put here.
  for (std::int64_t i = 0; i < n - billNumber; ++i) {
    if (platform::Object* bill = object().child(static_cast<std::size_t>(i))) {
      bill->destroy();
    }
  }
}

}  // namespace game
