/*
 * Picks the first range that fits, then divides with truncation, so 1999 gives "1K".
 */
#include "game/common/ValueDisplay.h"

namespace game {

std::string valueDisplay(std::int32_t value) {
  // Negative values of any size also end here, unshortened.
  if (value <= 999) {
    return std::to_string(value);
  }
  if (value <= 999999) {
    return std::to_string(value / 1000) + "K";
  }
  if (value <= 999999999) {
    return std::to_string(value / 1000000) + "M";
  }
  return std::to_string(value / 1000000000) + "B";
}

}  // namespace game
