/*
 * Reads time from the scene's clock and, when the behaviour goes live, asks the scene for a first
 * run unless one is queued or done.
 */
#include "platform/core/Behaviour.h"

#include "platform/core/Object.h"
#include "platform/core/Scene.h"

namespace platform {

Behaviour::~Behaviour() = default;

const Clock& Behaviour::clock() const noexcept {
  return scene().clock();
}

float Behaviour::deltaTime() const noexcept {
  return scene().clock().deltaTime();
}

void Behaviour::onLiveChanged(bool live) {
  if (live && !hasRun_ && !queuedForFirstRun_) {
    scene().queueFirstRun(*this);
  }
}

}  // namespace platform
