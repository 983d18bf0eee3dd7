#pragma once

#include <filesystem>
#include <iosfwd>

namespace app {

/// A level runs this many seconds from the start to the finish line, at the
/// squad's forward speed in the game scene.
inline constexpr double kShortestLevel = 30.0;
inline constexpr double kLongestLevel = 60.0;

/// The shipped levels are complete: every template from Levels/Level0 to
/// Levels/Level27 is there, so `squadrun check-levels` counts a missing
/// template and a level shorter or longer than a level runs as faults (off,
/// they are notes that name the level, for a folder of levels in the making).
inline constexpr bool kShippedLevelsComplete = true;

/// What `squadrun check-levels` does beyond loading every level.
struct LevelCheck {
  bool play = false;      ///< --play: and play each template
  int onlyTemplate = -1;  ///< --template N: play only this one (-1: all)
  int replay = 0;         ///< --replay K: play each at its K-th replay's level (LevelPlay.h)
  bool complete = false;  ///< a missing template or a level's length is a fault
};

/// `squadrun check-levels`: loads the game scene and every level template
/// (assets/resources/Levels/LevelN.json), lays out its track and checks where
/// its pieces stand (on the track, apart) and how long it runs, reports each
/// fault with its file, object and field on `report`, and returns the exit
/// code: 0 when all load and stand well, 1 when any does not.
int checkLevels(const std::filesystem::path& assetsRoot, std::ostream& report,
                const LevelCheck& check = {});

/// With `check.play`: the check above and then, when every level passes, each
/// template (or only `check.onlyTemplate`) played from a fresh store by the
/// bot and by a player who never steers, one line per level (see
/// LevelPlay.h). Returns 1 also when the bot does not win a level.

}  // namespace app
