#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace app {

/// The environment variable that names the assets folder when --assets does not.
inline constexpr const char* kAssetsVariable = "SQUADRUN_ASSETS";

/// Where the game's assets (scenes, levels, shaders) were found, or where they
/// were looked for in vain.
struct AssetSearch {
  std::filesystem::path found;  ///< empty when no place held them
  std::string error;            ///< names every place looked at, when none held them

  [[nodiscard]] bool ok() const noexcept { return !found.empty(); }
};

/// Finds the assets folder, a folder holding scenes/game.json: the one given
/// with --assets (`option`) or else in SQUADRUN_ASSETS (`variable`), which must
/// hold them; otherwise "assets" beside the program (`programDir`), then the
/// install prefix's "share/squadrun/assets" above it. Nothing is compiled in,
/// so a program moved or built from another copy of the sources reads its own.
[[nodiscard]] AssetSearch findAssets(const std::string& option, const char* variable,
                                     const std::filesystem::path& programDir);

/// The folder of the running program, or empty when it cannot be told.
[[nodiscard]] std::filesystem::path programFolder();

}  // namespace app
