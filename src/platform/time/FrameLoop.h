#pragma once

#include <functional>

namespace platform {

class Scene;

/// Runs the phases of one frame on a scene, in the order the game relies on:
///   1. input is polled;
///   2. zero or more physics steps of 0.02 s: the behaviours' per-step calls,
///      then the systems' step (the physics world and its contact calls);
///   3. first runs of behaviours that became live and have not run yet;
///   4. the per-frame calls;
///   5. timed routines, delayed calls and tweens that are due;
///   6. the late per-frame calls;
///   7. destruction of what was destroyed during the frame.
/// Drawing (phase 8) is the host's, after runFrame returns.
class FrameLoop {
 public:
  /// Polls input at the start of every frame (phase 1); may be empty.
  void setInputPoll(std::function<void()> poll) { pollInput_ = std::move(poll); }

  /// Runs one frame of `seconds` of game time and returns the number of physics steps run.
  int runFrame(Scene& scene, double seconds);

 private:
  std::function<void()> pollInput_;
};

}  // namespace platform
