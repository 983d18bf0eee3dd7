#pragma once

namespace platform {

class Object;
class Scene;

/// A service that lives with a scene and takes part in the frame: the physics
/// world, timed routines, delayed calls, tweens. Systems run in the order they
/// were added to the scene.
class SceneSystem {
 public:
  virtual ~SceneSystem() = default;

  /// Phase 2, once per physics step, after the behaviours' per-step calls.
  virtual void physicsStep(Scene& /*scene*/, float /*stepSeconds*/) {}
  /// Phase 5: routines, delayed calls and tweens that are due.
  virtual void timedUpdate(Scene& /*scene*/) {}
  /// Phase 7, for every object about to be freed (its subtree included).
  virtual void objectDestroyed(Object& /*object*/) {}
};

}  // namespace platform
