#pragma once

#include <cstdint>

namespace platform {

/// The game clock: frame time, game time and the fixed physics step.
///
/// Game time only moves through beginFrame, so tests and headless runs that
/// feed a fixed frame time get the same timings on every machine. Each scene
/// owns one; the frame loop (`platform/time/FrameLoop.h`) drives it.
class Clock {
 public:
  /// The physics step of the game, in seconds.
  static constexpr float kPhysicsStep = 0.02f;
  static constexpr double kPhysicsStepSeconds = 0.02;
  /// More steps than this in one frame are dropped, so that a long hitch slows
  /// the world down instead of freezing the game while physics catches up.
  static constexpr int kMaxStepsPerFrame = 8;

  /// Seconds of game time since the clock started (at the start of this frame).
  [[nodiscard]] double time() const noexcept { return time_; }
  /// Seconds of this frame; inside a physics step, the step.
  [[nodiscard]] float deltaTime() const noexcept { return inPhysicsStep_ ? kPhysicsStep : delta_; }
  /// Seconds of this frame, also inside a physics step.
  [[nodiscard]] float frameTime() const noexcept { return delta_; }
  [[nodiscard]] std::uint64_t frameCount() const noexcept { return frames_; }
  [[nodiscard]] bool inPhysicsStep() const noexcept { return inPhysicsStep_; }
  [[nodiscard]] double physicsAccumulator() const noexcept { return accumulator_; }

  /// A paused clock gives frames of zero seconds: nothing that waits on time moves.
  void setPaused(bool paused) noexcept { paused_ = paused; }
  [[nodiscard]] bool paused() const noexcept { return paused_; }

  /// Starts a frame of `seconds` and returns how many physics steps it holds.
  int beginFrame(double seconds) noexcept {
    if (paused_ || !(seconds > 0.0)) {
      seconds = 0.0;
    }
    delta_ = static_cast<float>(seconds);
    time_ += seconds;
    ++frames_;
    accumulator_ += seconds;
    // A little slack so that frames of 1/50 s give exactly one step each despite rounding.
    constexpr double kSlack = 1e-9;
    int steps = 0;
    while (accumulator_ + kSlack >= kPhysicsStepSeconds) {
      accumulator_ -= kPhysicsStepSeconds;
      ++steps;
    }
    if (accumulator_ < 0.0) {
      accumulator_ = 0.0;
    }
    if (steps > kMaxStepsPerFrame) {
      steps = kMaxStepsPerFrame;
    }
    return steps;
  }

  void setInPhysicsStep(bool inStep) noexcept { inPhysicsStep_ = inStep; }
  /// Carries game time over to a freshly loaded scene.
  void continueFrom(const Clock& other) noexcept {
    time_ = other.time_;
    frames_ = other.frames_;
    accumulator_ = other.accumulator_;
    paused_ = other.paused_;
  }

 private:
  double time_ = 0.0;
  double accumulator_ = 0.0;
  float delta_ = 0.0f;
  std::uint64_t frames_ = 0;
  bool inPhysicsStep_ = false;
  bool paused_ = false;
};

}  // namespace platform
