#pragma once

#include <nlohmann/json.hpp>

namespace platform {
class Scene;
}

namespace app {

/// Adds the game's own state to a dump, under the names the game's classes
/// use: level, template, wallet, squad stats, every member, the player's
/// position, active bullets and which panels are shown. Tests and tools read
/// these keys; add to them, never rename them.
void addGameState(const platform::Scene& scene, nlohmann::ordered_json& dump);

}  // namespace app
