#pragma once

#include <concepts>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneSystem.h"
#include "platform/time/BoundCall.h"
#include "platform/time/Label.h"
#include "platform/time/ObjectCounts.h"

namespace platform {

/// Names one scheduled delayed call; zero names none.
struct DelayedCallId {
  std::uint64_t value = 0;

  explicit operator bool() const noexcept { return value != 0; }
  friend bool operator==(DelayedCallId, DelayedCallId) = default;
};

/// Calls of a behaviour's method after a delay, run in phase 5 after the routines.
///
/// A call comes due once its delay in game time has passed since it was made, in
/// the first frame that reaches it and never in the frame it was made in (a
/// delay of zero or less runs at the next frame's update). Calls due in the same
/// frame run in the order of their due times, then the order they were made. A
/// call whose behaviour or object is gone is dropped without running.
class DelayedCallSystem final : public SceneSystem {
 public:
  /// The scene's delayed-call system, installed (after the routines) on first use.
  [[nodiscard]] static DelayedCallSystem& of(Scene& scene);

  DelayedCallSystem();

  DelayedCallId schedule(Behaviour& owner, Label label, double delaySeconds, BoundCall call);
  /// Drops a call that has not run yet.
  void cancel(DelayedCallId id) noexcept;
  /// Drops every pending call of `owner`.
  void cancelAll(const Behaviour& owner) noexcept;

  [[nodiscard]] bool isPending(DelayedCallId id) const noexcept;
  /// The label of a pending call; empty once it ran or was dropped.
  [[nodiscard]] std::string_view label(DelayedCallId id) const noexcept;
  [[nodiscard]] std::size_t count() const noexcept { return calls_.size() - dropped_; }

  void timedUpdate(Scene& scene) override;
  void objectDestroyed(Object& object) override;

 private:
  struct Pending {
    RefBase owner;  // the behaviour
    Handle object;  // its object
    Label label;
    std::uint64_t serial;
    double dueTime;
    std::uint64_t dueFrame;
    BoundCall call;
    bool dropped = false;
  };

  [[nodiscard]] std::size_t find(DelayedCallId id) const noexcept;
  void drop(std::size_t index) noexcept;
  void compact();

  std::vector<Pending> calls_;  // in the order they were made, which is serial order
  std::vector<std::size_t> due_;
  std::size_t dropped_ = 0;
  std::uint64_t nextSerial_ = 1;
  ObjectCounts perObject_;
};

/// Calls `call` on `owner` after `delaySeconds` of game time, unless `owner` or
/// its object is gone by then. `call` is a member function of T taking nothing
/// (`invoke(*this, "showPanel", 1.25, &Panel::showPanel)`) or a
/// small callable taking T& or nothing; `label` names it in traces.
template <class T, class F>
requires std::derived_from<T, Behaviour> DelayedCallId invoke(T& owner, Label label,
                                                              double delaySeconds, F call) {
  SR_ASSERT(owner.scene().isRunning(), "delayed calls run only in a running scene");
  return DelayedCallSystem::of(owner.scene())
      .schedule(owner, label, delaySeconds, BoundCall::make<T>(call));
}

/// Drops a pending delayed call of the behaviour's scene.
void cancelInvoke(Behaviour& owner, DelayedCallId id) noexcept;
/// Drops every pending delayed call of `owner`.
void cancelInvokes(Behaviour& owner) noexcept;

}  // namespace platform
