#pragma once

namespace platform {

/// Reads a plain decimal number at the start of `text` (an optional '-',
/// digits, an optional fraction, an optional exponent) of at most 15
/// significant digits and a power of ten of at most 22 once the fraction is
/// taken out, the numbers the game's data files hold: the digits and the
/// power of ten are then exact doubles, and one multiplication or division
/// rounds as correctly as strtod does, bit for bit. True with the value and
/// where the number ends; false for anything else (more digits, larger
/// powers, hexadecimal, "inf", a '+', leading spaces), which strtod must read.
bool readQuickDecimal(const char* text, const char*& end, double& value) noexcept;

}  // namespace platform
