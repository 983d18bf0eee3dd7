#pragma once

#include <cstdint>
#include <vector>

namespace game {

/// The entry `n` modulo the list's length, the way the game picks from its
/// material lists (letters, block stacks, rings): indexes past the end start
/// again at the first entry, and a negative one still lands inside the list.
/// Null for an empty list.
template <class T>
[[nodiscard]] const T* cycledPick(const std::vector<T>& list, std::int64_t n) noexcept {
  if (list.empty()) {
    return nullptr;
  }
  const auto count = static_cast<std::int64_t>(list.size());
  std::int64_t entry = n % count;
  if (entry < 0) {
    entry += count;
  }
  return &list[static_cast<std::size_t>(entry)];
}

}  // namespace game
