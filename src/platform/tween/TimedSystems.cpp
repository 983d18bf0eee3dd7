/*
 * Completes the phase 5 set-up: the routine and delayed-call systems go in first, then tweens,
 * unless already present.
 */
#include "platform/tween/TimedSystems.h"

#include "platform/core/Scene.h"
#include "platform/time/TimeSystems.h"
#include "platform/tween/TweenSystem.h"

namespace platform {

void installTimedSystems(Scene& scene) {
  installRoutineSystems(scene);
  if (scene.system<TweenSystem>() == nullptr) {
    scene.addSystem<TweenSystem>();
  }
}

}  // namespace platform
