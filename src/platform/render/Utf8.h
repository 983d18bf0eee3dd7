#pragma once

#include <cstddef>
#include <string_view>

namespace platform {

/// The character that stands in for bytes that are not UTF-8.
inline constexpr char32_t kReplacementCharacter = 0xfffd;

/// Reads the character of UTF-8 `text` that starts at byte `at` and moves `at`
/// past it. A byte that starts no valid sequence (a stray continuation byte, a
/// truncated or overlong sequence, a surrogate) gives kReplacementCharacter and
/// moves on by one byte, so that broken text still shows what it can.
[[nodiscard]] constexpr char32_t nextCodepoint(std::string_view text, std::size_t& at) noexcept {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  if (lead < 0x80) {
    ++at;
    return lead;
  }
  std::size_t length = 0;
  char32_t value = 0;
  char32_t smallest = 0;
  if ((lead & 0xe0) == 0xc0) {
    length = 2;
    value = lead & 0x1fu;
    smallest = 0x80;
  } else if ((lead & 0xf0) == 0xe0) {
    length = 3;
    value = lead & 0x0fu;
    smallest = 0x800;
  } else if ((lead & 0xf8) == 0xf0) {
    length = 4;
    value = lead & 0x07u;
    smallest = 0x10000;
  } else {
    ++at;
    return kReplacementCharacter;
  }
  if (at + length > text.size()) {
    ++at;
    return kReplacementCharacter;
  }
  for (std::size_t i = 1; i < length; ++i) {
    const unsigned char next = byte(at + i);
    if ((next & 0xc0) != 0x80) {
      ++at;
      return kReplacementCharacter;
    }
    value = (value << 6) | (next & 0x3fu);
  }
  if (value < smallest || value > 0x10ffff || (value >= 0xd800 && value <= 0xdfff)) {
    ++at;
    return kReplacementCharacter;
  }
  at += length;
  return value;
}

}  // namespace platform
