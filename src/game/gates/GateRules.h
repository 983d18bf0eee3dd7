#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/Math.h"

namespace game::gates {

// What a gate shows and what its message says, as pure rules.

/// The value label of a damage, range or fire-rate gate: "+" and the value
/// when it is above 0, else the value alone: "+10", "0", "-5".
[[nodiscard]] std::string signedValueText(std::int32_t value);

/// The title of a shooting-type gate: 1 "Single Shot", 2 "Dual Shot", any
/// other value "Tripple Shot" (the game's own spelling).
[[nodiscard]] std::string_view shootingTypeTitle(std::int32_t shootingTypeValue) noexcept;

/// Whether a shooting-type gate looks green: every value but 1 (single shot).
[[nodiscard]] bool shootingTypeLooksGreen(std::int32_t shootingTypeValue) noexcept;

/// A gate's message: the value label, a space and the title in capitals
/// ("+10 FIRE RATE"); a shooting-type gate's is its title alone ("DUAL SHOT").
[[nodiscard]] std::string messageText(std::string_view valueText, std::string_view title);
[[nodiscard]] std::string messageText(std::string_view title);

/// Pure green and pure red: apart in brightness as much as in hue, so a
/// red-green colour-blind player still tells them apart, and the text's sign
/// or shot name says it again.
inline constexpr platform::Vec4 kMessageGreen{0.0f, 1.0f, 0.0f, 1.0f};
inline constexpr platform::Vec4 kMessageRed{1.0f, 0.0f, 0.0f, 1.0f};

/// The label of a value gate: "×" or "÷" and 2 to the power `value`, written
/// as a float in its short general form: "×2", "÷8", "×1" for 0, "×0.5" for -1.
[[nodiscard]] std::string valueGateText(bool multiply, std::int32_t value);

/// The change a value gate makes to every letter index: +value to multiply,
/// -value to divide, held within 32 bits.
[[nodiscard]] std::int32_t valueGateStep(bool multiply, std::int32_t value) noexcept;

}  // namespace game::gates
