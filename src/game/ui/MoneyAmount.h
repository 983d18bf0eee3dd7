#pragma once

#include <cstdint>

#include "platform/core/Behaviour.h"

namespace game {

/// A pile of bills (its children) thinned to `billNumber` when it first runs:
/// the first children go, the last `billNumber` stay, so one pile template
/// shows piles of several sizes.
class MoneyAmount final : public platform::Behaviour {
  SR_COMPONENT(MoneyAmount, platform::Behaviour)

 public:
  /// Bills to keep (scene data; the scenes use 2 to 5).
  std::int32_t billNumber = 1;

  static void describe(platform::TypeBuilder<MoneyAmount>& type) {
    type.field("billNumber", &MoneyAmount::billNumber);
  }

 protected:
  void onFirstRun() override;
};

}  // namespace game
