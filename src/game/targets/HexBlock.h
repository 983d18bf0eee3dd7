#pragma once

#include <cstdint>

#include "platform/core/Behaviour.h"

namespace game {

/// A hexagon block on the track that bullets wear down.
///
/// For now it only keeps the hits it took, so that bullets have something to
/// hit; its own issue adds the value, the label, the shake and the shattering.
class HexBlock final : public platform::Behaviour {
  SR_COMPONENT(HexBlock, platform::Behaviour)

 public:
  /// Hits taken so far and the damage they added up to.
  std::int32_t hitCount = 0;
  std::int64_t damageTaken = 0;

  void takeDamage(std::int32_t damage) {
    ++hitCount;
    damageTaken += damage;
  }
};

}  // namespace game
