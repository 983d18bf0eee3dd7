#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/SceneSystem.h"
#include "platform/time/Label.h"
#include "platform/time/ObjectCounts.h"
#include "platform/time/Routine.h"

namespace platform {

class Behaviour;
class Clock;
class Scene;

/// Names one started routine; zero names none.
struct RoutineId {
  std::uint64_t value = 0;

  explicit operator bool() const noexcept { return value != 0; }
  friend bool operator==(RoutineId, RoutineId) = default;
};

/// Runs the timed routines of a scene in phase 5, before delayed calls and tweens.
///
/// Due routines resume in the order they come due (then the order they were
/// started). A routine's frame is destroyed as soon as its object is freed, or,
/// when only its behaviour was removed, at the moment it would have resumed.
/// Waiting routines cost a scan per frame and allocate nothing.
class RoutineSystem final : public SceneSystem {
 public:
  /// The scene's routine system, installed (with delayed calls after it) on first use.
  [[nodiscard]] static RoutineSystem& of(Scene& scene);

  RoutineSystem();
  ~RoutineSystem() override;
  RoutineSystem(const RoutineSystem&) = delete;
  RoutineSystem& operator=(const RoutineSystem&) = delete;

  /// Runs `routine` up to its first wait and keeps it until it ends, is stopped
  /// or its owner goes. Returns a null id for a routine that ended at once.
  RoutineId start(Behaviour& owner, Label label, Routine routine);
  /// Ends a routine without running any more of it; a routine may stop itself,
  /// which takes effect at its next wait.
  void stop(RoutineId id);
  /// Ends every routine that `owner` started.
  void stopAll(const Behaviour& owner);

  [[nodiscard]] bool isRunning(RoutineId id) const noexcept;
  /// The label a running routine was started with; empty for an ended one.
  [[nodiscard]] std::string_view label(RoutineId id) const noexcept;
  /// Labels of the running routines of `owner`, in start order (for traces).
  void labels(const Behaviour& owner, std::vector<std::string_view>& out) const;
  /// Routines that have not ended.
  [[nodiscard]] std::size_t count() const noexcept { return slots_.size() - ended_; }

  void timedUpdate(Scene& scene) override;
  void objectDestroyed(Object& object) override;

 private:
  struct Slot {
    Routine::Handle frame;  // null once ended
    RefBase owner;          // the behaviour
    Handle object;          // its object
    Label label;
    std::uint64_t serial;
    double dueTime;
    std::uint64_t dueFrame;
    bool running = false;
    bool stopRequested = false;
  };

  [[nodiscard]] std::size_t find(RoutineId id) const noexcept;
  /// Resumes slot `index`; ends or reschedules it afterwards.
  void resume(std::size_t index, const Clock& clock);
  void schedule(Slot& slot, const Clock& clock) noexcept;
  void end(std::size_t index) noexcept;
  void compact();

  std::vector<Slot> slots_;  // in start order, which is serial order
  std::vector<std::size_t> due_;
  std::size_t ended_ = 0;
  std::uint64_t nextSerial_ = 1;
  ObjectCounts perObject_;
};

/// Starts a timed routine of `owner` (for instance `startRoutine(*this, "shake", shake())`).
RoutineId startRoutine(Behaviour& owner, Label label, Routine routine);
/// Ends a routine of the behaviour's scene; nothing of it runs any more.
void stopRoutine(Behaviour& owner, RoutineId id);
/// Ends every routine that `owner` started.
void stopRoutines(Behaviour& owner);

}  // namespace platform
