#pragma once

#include <filesystem>
#include <iosfwd>

namespace app {

/// `squadrun check-levels`: loads the game scene and every level template
/// (assets/resources/Levels/LevelN.json), reports each fault with its file,
/// object and field on `report`, and returns the exit code: 0 when all load,
/// 1 when any does not.
int checkLevels(const std::filesystem::path& assetsRoot, std::ostream& report);

}  // namespace app
