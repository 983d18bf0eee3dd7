#pragma once

#include <cstdint>

#include "platform/core/Behaviour.h"

namespace game {

/// A letter card after the finish line: bullets break it once the squad
/// counts as finished and its biggest letter is at least the card's.
///
/// For now it holds what bullets read and write (`index`, `isUsed`); the finish
/// bonus issue adds its label, its blocks and its colour.
class AlphaBarrier final : public platform::Behaviour {
  SR_COMPONENT(AlphaBarrier, platform::Behaviour)

 public:
  /// The letter index a squad needs to break the card (scene data).
  std::int32_t index = 0;
  /// The card has been broken.
  bool isUsed = false;

  static void describe(platform::TypeBuilder<AlphaBarrier>& type) {
    type.field("index", &AlphaBarrier::index);
  }

 protected:
  void onFirstRun() override { isUsed = false; }
};

}  // namespace game
