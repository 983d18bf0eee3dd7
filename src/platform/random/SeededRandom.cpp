/*
 * Draws twice from the engine in separate statements, so the first draw surely supplies the high
 * bits.
 */
#include "platform/random/SeededRandom.h"

#include "platform/random/UnitInterval.h"

namespace platform {

double SeededRandom::nextDouble() noexcept {
  const auto first = static_cast<std::uint32_t>(engine_());
  const auto second = static_cast<std::uint32_t>(engine_());
  return unitDoubleHalfOpen(first, second);
}

}  // namespace platform
