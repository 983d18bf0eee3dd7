#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>

#include "app/RunDifficulty.h"

namespace app {

/// How one level went for one player, as `check-levels --play` reports it.
struct LevelOutcome {
  bool ran = false;      ///< false: the game could not start (the reason was reported)
  bool won = false;      ///< the level was done: the next level number was stored
  bool failed = false;   ///< the fail panel came up; neither: the time ran out
  double seconds = 0.0;  ///< game time from the start press to the finish, or to the end
  std::int32_t moneyEarned = 0;
  std::int32_t leadLetter = -1;  ///< the lead's letter index at the finish or the end; -1: none
  int membersLost = 0;
  int tries = 1;  ///< the tries played, the last one reported
  /// How hard the track was (RunDifficulty.h): the passages that left the
  /// squad less than a unit of room, and the margin in letters at the
  /// tightest wall (`RunDifficulty::kNoWall`: it met none), both before the
  /// finish line.
  int squeezes = 0;
  std::int32_t tightestWall = RunDifficulty::kNoWall;
};

/// The longest a level is played before it counts as lost: twice the longest
/// level and its bonus run.
inline constexpr double kLongestPlay = 150.0;

/// Plays the level whose template is `templateNumber` from a fresh store, in
/// a data folder of its own that is removed afterwards: headless, at 1/60 s
/// frames, with the bot pressing the buttons and, when `steers`, steering.
/// Stops at the level's end or after `limitSeconds` of game time. `replay`
/// picks the level number (levelOf): its bats and moving gates draw their
/// timing from it. After a loss the bot retries, as a player would, up to
/// `tries` tries in all; the outcome is the last try's.
[[nodiscard]] LevelOutcome playLevel(const std::filesystem::path& assetsRoot,
                                     std::int32_t templateNumber, bool steers,
                                     double limitSeconds = kLongestPlay, std::int32_t replay = 0,
                                     int tries = 1);

/// The level number that plays a template first: the template's own number,
/// and 54 for template 0.
[[nodiscard]] std::int32_t firstLevelOf(std::int32_t templateNumber) noexcept;

/// The level number of a template's `replay`-th replay: its first level plus
/// `replay` rounds of the 27 levels between two plays of a template (0: the
/// first play).
[[nodiscard]] std::int32_t levelOf(std::int32_t templateNumber, std::int32_t replay) noexcept;

/// One player's part of a report line:
/// "won   41.2 s  money   120  lead    64  lost  1  squeezes  7  wall +0";
/// "slow" when the time ran out before the level ended, "wall  -" when the
/// squad met no wall.
[[nodiscard]] std::string describe(const LevelOutcome& outcome);

}  // namespace app
