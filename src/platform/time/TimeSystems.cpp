/*
 * Installs the routine and delayed-call systems where absent, so repeated calls add nothing.
 * Routines must go in first, and the assertion catches a scene where delayed calls already came
 * alone.
 */
#include "platform/time/TimeSystems.h"

#include "platform/core/Scene.h"
#include "platform/time/DelayedCalls.h"
#include "platform/time/RoutineSystem.h"

namespace platform {

void installRoutineSystems(Scene& scene) {
  if (scene.system<RoutineSystem>() == nullptr) {
    SR_ASSERT(scene.system<DelayedCallSystem>() == nullptr,
              "delayed calls were installed before routines; phase 5 would run them first");
    scene.addSystem<RoutineSystem>();
  }
  if (scene.system<DelayedCallSystem>() == nullptr) {
    scene.addSystem<DelayedCallSystem>();
  }
}

}  // namespace platform
