/*
 * Keeps delayed calls in one vector ordered by serial and runs the due ones in each timed update.
 * Scheduling appends an entry; cancelling, object destruction and running only mark entries as
 * dropped, so indices stay valid while calls are being made. timedUpdate() collects the due
 * indices, sorts them by due time, makes the calls and finally compacts the vector. Per-object
 * counts let the destruction of an object without calls skip the scan.
 */
#include "platform/time/DelayedCalls.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Assert.h"
#include "platform/time/TimeSystems.h"
#include "platform/time/TimedClock.h"

namespace platform {

namespace {
constexpr std::size_t kReservedCalls = 256;
}  // namespace

DelayedCallSystem& DelayedCallSystem::of(Scene& scene) {
  if (DelayedCallSystem* system = scene.system<DelayedCallSystem>()) {
    return *system;
  }
  installRoutineSystems(scene);
  return *scene.system<DelayedCallSystem>();
}

DelayedCallSystem::DelayedCallSystem() {
  calls_.reserve(kReservedCalls);
  due_.reserve(kReservedCalls);
}

DelayedCallId DelayedCallSystem::schedule(Behaviour& owner, Label label, double delaySeconds,
                                          BoundCall call) {
  SR_ASSERT(!std::isnan(delaySeconds), "a delayed call's delay must be a number of seconds");
  // Written as a negation so that a NaN getting past the assertion also becomes 0.
  if (!(delaySeconds > 0.0)) {
    delaySeconds = 0.0;
  }
  const Clock& clock = owner.scene().clock();
  const Handle object = owner.object().handle();
  const std::uint64_t serial = nextSerial_++;
  // At frame 10 and time 2.0, a delay of 0.5 gives due time 2.5 and due frame 11; the frame bound
  // is what keeps a zero delay out of the current frame.
  calls_.push_back({RefBase(&owner), object, label, serial, clock.time() + delaySeconds,
                    clock.frameCount() + 1, call, false});
  perObject_.add(object);
  if (due_.capacity() < calls_.capacity()) {
    due_.reserve(calls_.capacity());  // now, so that no frame grows it
  }
  return DelayedCallId{serial};
}

std::size_t DelayedCallSystem::find(DelayedCallId id) const noexcept {
  // Serials only grow and compact() keeps their order, so a binary search works. Zero is never
  // handed out, so an empty id matches nothing.
  const auto it = std::lower_bound(
      calls_.begin(), calls_.end(), id.value,
      [](const Pending& pending, std::uint64_t serial) { return pending.serial < serial; });
  if (it == calls_.end() || it->serial != id.value || it->dropped) {
    return calls_.size();
  }
  return static_cast<std::size_t>(it - calls_.begin());
}

// The entry must not be dropped already, or the object's count and `dropped_` would be wrong.
void DelayedCallSystem::drop(std::size_t index) noexcept {
  Pending& pending = calls_[index];
  pending.dropped = true;
  perObject_.remove(pending.object);
  ++dropped_;
}

void DelayedCallSystem::cancel(DelayedCallId id) noexcept {
  const std::size_t index = find(id);
  if (index < calls_.size()) {
    drop(index);
  }
}

void DelayedCallSystem::cancelAll(const Behaviour& owner) noexcept {
  for (std::size_t i = 0; i < calls_.size(); ++i) {
    if (!calls_[i].dropped && calls_[i].owner.handle() == owner.handle()) {
      drop(i);
    }
  }
}

bool DelayedCallSystem::isPending(DelayedCallId id) const noexcept {
  return find(id) < calls_.size();
}

std::string_view DelayedCallSystem::label(DelayedCallId id) const noexcept {
  const std::size_t index = find(id);
  return index < calls_.size() ? calls_[index].label.text() : std::string_view{};
}

void DelayedCallSystem::timedUpdate(Scene& scene) {
  const Clock& clock = scene.clock();
  const double now = clock.time() + kTimedSlackSeconds;
  const std::uint64_t frameNumber = clock.frameCount();
  due_.clear();
  for (std::size_t i = 0; i < calls_.size(); ++i) {
    const Pending& pending = calls_[i];
    if (!pending.dropped && frameNumber >= pending.dueFrame && now >= pending.dueTime) {
      due_.push_back(i);
    }
  }
  // Ties go by index, which is start order; std::sort, unlike a stable sort, allocates nothing.
  const auto earlier = [this](std::size_t a, std::size_t b) {
    const double dueA = calls_[a].dueTime;
    const double dueB = calls_[b].dueTime;
    return dueA < dueB || (dueA == dueB && a < b);
  };
  if (!std::is_sorted(due_.begin(), due_.end(), earlier)) {
    std::sort(due_.begin(), due_.end(), earlier);
  }
  // Calls made by these calls go last and are not due: none runs in its own frame.
  for (const std::size_t index : due_) {
    if (calls_[index].dropped) {
      continue;  // cancelled by an earlier call
    }
    // Copied out because the call may schedule another, and that push_back can reallocate
    // `calls_`.
    const BoundCall call = calls_[index].call;
    SceneEntity* owner = calls_[index].owner.entity();
    // Dropped before it runs, so the call sees itself as no longer pending and cancelling itself
    // does nothing.
    drop(index);
    if (owner != nullptr) {
      call(owner);
    }
  }
  // Has to wait until the loop is done, since compacting shifts the entries that the indices in
  // `due_` point to.
  compact();
}

void DelayedCallSystem::objectDestroyed(Object& object) {
  const Handle handle = object.handle();
  if (!perObject_.any(handle)) {
    return;
  }
  for (std::size_t i = 0; i < calls_.size(); ++i) {
    if (!calls_[i].dropped && calls_[i].object == handle) {
      drop(i);
    }
  }
}

void DelayedCallSystem::compact() {
  if (dropped_ == 0) {
    return;
  }
  std::size_t kept = 0;
  for (std::size_t i = 0; i < calls_.size(); ++i) {
    if (!calls_[i].dropped) {
      // Kept entries slide forward in order: serials 4, 5 (dropped) and 6 become 4 and 6.
      calls_[kept++] = calls_[i];
    }
  }
  calls_.erase(calls_.begin() + static_cast<std::ptrdiff_t>(kept), calls_.end());
  dropped_ = 0;
}

void cancelInvoke(Behaviour& owner, DelayedCallId id) noexcept {
  if (DelayedCallSystem* system = owner.scene().system<DelayedCallSystem>()) {
    system->cancel(id);
  }
}

void cancelInvokes(Behaviour& owner) noexcept {
  if (DelayedCallSystem* system = owner.scene().system<DelayedCallSystem>()) {
    system->cancelAll(owner);
  }
}

}  // namespace platform
