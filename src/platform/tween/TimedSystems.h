#pragma once

namespace platform {

class Scene;

/// Installs the timed systems of phase 5 on `scene` in the order the frame needs:
/// routines, then delayed calls, then tweens (each unless it is there already).
/// Call it when a scene is set up; starting a routine, a delayed call or a tween
/// also installs them, in the same order, on a scene that has none.
void installTimedSystems(Scene& scene);

}  // namespace platform
