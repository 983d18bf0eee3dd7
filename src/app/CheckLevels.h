#pragma once

#include <filesystem>
#include <iosfwd>

namespace app {

/// `squadrun check-levels`: loads the game scene and every level template
/// (assets/resources/Levels/LevelN.json), reports each fault with its file,
/// object and field on `report`, and returns the exit code: 0 when all load,
/// 1 when any does not.
int checkLevels(const std::filesystem::path& assetsRoot, std::ostream& report);

/// `squadrun check-levels --play`: the check above and then, when every level
/// loads, each template played from a fresh store by the bot and by a player
/// who never steers, one line per level (see LevelPlay.h). Returns 1 also
/// when the bot does not win a level.
int checkLevels(const std::filesystem::path& assetsRoot, std::ostream& report, bool play);

}  // namespace app
