#pragma once

#include <cstdint>
#include <string>

namespace game {

/// The game's short number format for letter values, enemy values, checkpoint
/// and ring numbers: whole thousands "K", millions "M" and billions "B",
/// truncated, no decimals. 999 stays "999"; 2048 is "2K"; 2147483647 is "2B".
[[nodiscard]] std::string valueDisplay(std::int32_t value);

}  // namespace game
