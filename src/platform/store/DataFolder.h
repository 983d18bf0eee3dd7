#pragma once

#include <filesystem>

namespace platform {

/// The game's data folder: $XDG_DATA_HOME/squadrun, or ~/.local/share/squadrun
/// when XDG_DATA_HOME is unset or not absolute. Empty when neither can be told.
[[nodiscard]] std::filesystem::path defaultDataFolder();

}  // namespace platform
