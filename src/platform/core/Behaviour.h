#pragma once

#include "platform/core/Component.h"
#include "platform/core/FieldDescription.h"

namespace platform {

class Clock;
class Collider;
struct Collision;

/// A component with game logic. On top of a component's calls it gets a first
/// run (before its first per-frame call; one that starts disabled first runs in
/// the first frame after it is enabled), a call every frame, every physics step
/// and late in every frame, and the contacts that the physics world reports.
class Behaviour : public Component {
  SR_COMPONENT(Behaviour, Component)

 public:
  ~Behaviour() override;

  [[nodiscard]] bool hasRun() const noexcept { return hasRun_; }

  /// Contacts, called by the physics world right after the step that found them.
  virtual void onCollision(const Collision& /*collision*/) {}
  virtual void onTrigger(Collider& /*other*/) {}

 protected:
  Behaviour() = default;

  virtual void onFirstRun() {}
  virtual void onFrame() {}
  virtual void onPhysicsStep() {}
  virtual void onLateFrame() {}

  /// The game clock of the scene this behaviour lives in.
  [[nodiscard]] const Clock& clock() const noexcept;
  /// Seconds of this frame, or of the physics step inside onPhysicsStep.
  [[nodiscard]] float deltaTime() const noexcept;

 private:
  friend class Scene;

  void onLiveChanged(bool live) override;

  bool hasRun_ = false;
  bool queuedForFirstRun_ = false;
  std::uint32_t scheduleIndex_ = 0;  // place in the scene's list of behaviours, 0 when not listed
};

}  // namespace platform
