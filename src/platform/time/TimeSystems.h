#pragma once

namespace platform {

class Scene;

/// Adds the routine system and then the delayed-call system to `scene`, each
/// unless it is there already. Phase 5 runs systems in the order they were
/// added, so routines always resume before delayed calls run (and before tweens,
/// which install themselves after both).
void installRoutineSystems(Scene& scene);

}  // namespace platform
