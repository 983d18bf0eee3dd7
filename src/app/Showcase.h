#pragma once

#include <string>

namespace platform {
class Scene;
}

namespace app {

/// The scene `squadrun` opens until the game scene exists: every renderer and
/// effect at work on a stretch of track. Meshes in several materials (one
/// see-through), shadows and fog, a squad of shooter figures running and one
/// standing, bullets with trails, a particle burst every moment and a hex
/// block that keeps breaking into pieces. False, with the reason in `error`,
/// when it cannot be built.
bool buildShowcase(platform::Scene& scene, std::string& error);

/// Makes the showcase's own behaviours known to scene data.
void registerShowcaseComponents();

}  // namespace app
