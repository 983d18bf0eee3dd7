/*
 * Runs one frame by asking the clock how many physics steps the elapsed seconds call for, then
 * taking the scene through its phases in order.
 */
#include "platform/time/FrameLoop.h"

#include "platform/core/Scene.h"

namespace platform {

int FrameLoop::runFrame(Scene& scene, double seconds) {
  const int steps = scene.clock().beginFrame(seconds);
  if (pollInput_) {
    pollInput_();
  }
  for (int i = 0; i < steps; ++i) {
    scene.runPhysicsStep(Clock::kPhysicsStep);
  }
  scene.runFirstRuns();
  scene.runFrameCalls();
  scene.runTimedUpdates();
  scene.runLateFrameCalls();
  scene.destroyDue();
  return steps;
}

}  // namespace platform
