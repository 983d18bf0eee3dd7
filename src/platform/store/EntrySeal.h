#pragma once

#include <cstdint>
#include <string_view>

namespace platform {

/// A check value stored with every entry of the settings file, so that an entry
/// the game did not write (edited by hand, or changed by a flipped bit) shows.
/// FNV-1a over a fixed prefix, the key and the value's four bytes.
[[nodiscard]] constexpr std::int64_t entrySeal(std::string_view key, std::int32_t value) noexcept {
  std::uint64_t hash = 14695981039346656037ull;
  const auto mix = [&hash](unsigned char byte) {
    hash ^= byte;
    hash *= 1099511628211ull;
  };
  for (char c : std::string_view("squadrun settings\n")) {
    mix(static_cast<unsigned char>(c));
  }
  for (char c : key) {
    mix(static_cast<unsigned char>(c));
  }
  mix(0);
  const auto bits = static_cast<std::uint32_t>(value);
  for (unsigned shift = 0; shift < 32; shift += 8) {
    mix(static_cast<unsigned char>((bits >> shift) & 0xFFu));
  }
  return static_cast<std::int64_t>(hash);
}

}  // namespace platform
