#pragma once

#include <filesystem>

#include "app/CommandLine.h"

namespace app {

/// `squadrun sim`: runs the game headless with a fixed frame time for the
/// asked game time, then writes the dump. Returns the exit code: 0, or 1 when
/// the run could not start or a script line failed (with a message).
int runSim(const Options& options, const std::filesystem::path& assetsRoot);

}  // namespace app
