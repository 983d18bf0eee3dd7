#pragma once

#include <cstdint>

namespace game::bonus {

/// Bonus rows behind the finish line: 5 on levels 1 to 9, two more every ten
/// levels, 20 from level 80 on. A level below 1 gets the 5 of level 1.
[[nodiscard]] std::int32_t rowCount(std::int32_t level) noexcept;

/// The value of every block in bonus row `row` (1 for the first):
/// row x ceil(sqrt(row)) x 50, so 50, 200, 300, 400, 750, ... 5000 for row 20.
[[nodiscard]] std::int32_t rowValue(std::int32_t row) noexcept;

/// The value of every block of a letter card of letter index `index`:
/// ceil(sqrt(index + 1)) x 100 x (index + 1), so 100, 400, 600, 800, 1500, ...
/// held at the 32-bit top; a negative index counts as 0.
[[nodiscard]] std::int32_t cardValue(std::int32_t index) noexcept;

/// Where row `row` (1 for the first) begins: 3 units past the finish line, then
/// one row every 2 units; the platform end comes 2 units behind the last row.
inline constexpr float kFirstRowPastFinish = 3.0f;
inline constexpr float kRowSpacing = 2.0f;

/// The ring column: its top ring 5.5 units beyond the platform end, each
/// further ring 4.15 lower.
inline constexpr float kRingsBeyondPlatformEnd = 5.5f;
inline constexpr float kRingSpacing = 4.15f;

/// The most rings a column holds: one for every letter index from 0 to 31,
/// past the last letter value a 32-bit number holds (index 30). A lead letter
/// above that gets the column of its own last 32 letters, the top one at the
/// column's top, so that the fall stays 31 rings long (about 13 s) and still
/// ends on the ring of its letter.
inline constexpr std::int32_t kMaxRings = 32;

/// The letter index of the column's top ring for a lead letter `playerLevel` (0 or more).
[[nodiscard]] constexpr std::int32_t firstRing(std::int32_t playerLevel) noexcept {
  return playerLevel >= kMaxRings ? playerLevel - (kMaxRings - 1) : 0;
}

}  // namespace game::bonus
