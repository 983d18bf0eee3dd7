/*
 * Keeps one slot per started routine and drives each from wait to wait. A start runs the routine
 * at once up to its first wait; after that the timed update collects the slots whose time and
 * frame have come, sorts them and resumes them. Resumed code may call back in to start or stop
 * routines, so ended slots only lose their frame and stay in place until compaction at the end of
 * the update. Slot indexes therefore hold throughout a pass, while references into the slots may
 * not.
 */
#include "platform/time/RoutineSystem.h"

#include <algorithm>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/time/TimeSystems.h"
#include "platform/time/TimedClock.h"

namespace platform {

namespace {
constexpr std::size_t kReservedRoutines = 1024;
}  // namespace

RoutineSystem& RoutineSystem::of(Scene& scene) {
  if (RoutineSystem* system = scene.system<RoutineSystem>()) {
    return *system;
  }
  installRoutineSystems(scene);
  return *scene.system<RoutineSystem>();
}

RoutineSystem::RoutineSystem() {
  slots_.reserve(kReservedRoutines);
  // One update lists a slot at most once, so room for as many indexes as there are slots is
  // enough.
  due_.reserve(kReservedRoutines);
}

RoutineSystem::~RoutineSystem() {
  for (Slot& slot : slots_) {
    if (slot.frame) {
      slot.frame.destroy();
    }
  }
}

RoutineId RoutineSystem::start(Behaviour& owner, Label label, Routine routine) {
  const Routine::Handle frame = routine.release();
  if (!frame) {
    return {};
  }
  const Handle object = owner.object().handle();
  const std::uint64_t serial = nextSerial_++;
  // The slot is stored before the first resume, so the routine can already be found, and stopped,
  // by the code it runs.
  slots_.push_back({frame, RefBase(&owner), object, label, serial, 0.0, 0, false, false});
  perObject_.add(object);
  if (due_.capacity() < slots_.capacity()) {
    due_.reserve(slots_.capacity());  // now, so that no frame grows it
  }
  resume(slots_.size() - 1, owner.scene().clock());
  // A routine that finished or was stopped during its first run has lost its frame, so the lookup
  // misses and the caller gets the null id.
  return find(RoutineId{serial}) < slots_.size() ? RoutineId{serial} : RoutineId{};
}

std::size_t RoutineSystem::find(RoutineId id) const noexcept {
  // Slots stay in serial order: new ones go last and compaction keeps the order.
  const auto it =
      std::lower_bound(slots_.begin(), slots_.end(), id.value,
                       [](const Slot& slot, std::uint64_t serial) { return slot.serial < serial; });
  // An ended slot keeps its serial until compaction; the frame test makes it count as not found.
  // The slot count is the "not found" result.
  if (it == slots_.end() || it->serial != id.value || !it->frame) {
    return slots_.size();
  }
  return static_cast<std::size_t>(it - slots_.begin());
}

void RoutineSystem::stop(RoutineId id) {
  const std::size_t index = find(id);
  if (index == slots_.size()) {
    return;
  }
  if (slots_[index].running) {
    slots_[index].stopRequested = true;  // its frame is on the stack; end it when it suspends
  } else {
    end(index);
  }
}

void RoutineSystem::stopAll(const Behaviour& owner) {
  const Handle handle = owner.handle();
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    // Stopping marks or empties a slot but erases none, so the scan can go on by index.
    if (slots_[i].frame && slots_[i].owner.handle() == handle) {
      stop(RoutineId{slots_[i].serial});
    }
  }
}

bool RoutineSystem::isRunning(RoutineId id) const noexcept {
  const std::size_t index = find(id);
  return index < slots_.size() && !slots_[index].stopRequested;
}

std::string_view RoutineSystem::label(RoutineId id) const noexcept {
  const std::size_t index = find(id);
  return index < slots_.size() ? slots_[index].label.text() : std::string_view{};
}

void RoutineSystem::labels(const Behaviour& owner, std::vector<std::string_view>& out) const {
  for (const Slot& slot : slots_) {
    if (slot.frame && !slot.stopRequested && slot.owner.handle() == owner.handle()) {
      out.push_back(slot.label.text());
    }
  }
}

void RoutineSystem::resume(std::size_t index, const Clock& clock) {
  if (slots_[index].owner.entity() == nullptr) {
    end(index);  // the behaviour was removed on its own; its object lives on
    return;
  }
  // Not const: the experimental coroutine header's resume() is not a const member.
  Routine::Handle frame = slots_[index].frame;
  slots_[index].running = true;
  frame.resume();  // may start, stop or end other routines and grow slots_
  // Taken only after the resume, because a routine started meanwhile may have moved the slots to
  // new memory.
  Slot& slot = slots_[index];
  slot.running = false;
  // A stop asked for while the routine ran takes effect here, once it is suspended and its frame
  // may be destroyed.
  if (frame.done() || slot.stopRequested) {
    end(index);
  } else {
    schedule(slot, clock);
  }
}

void RoutineSystem::schedule(Slot& slot, const Clock& clock) noexcept {
  // The wait counts from the clock time of this resume. With the time at 2.0 in frame 100, a wait
  // of 0.5 is due at 2.5, and a wait of 0 in frame 101, not again in this one.
  slot.dueTime = clock.time() + slot.frame.promise().waitSeconds;
  slot.dueFrame = clock.frameCount() + 1;
}

void RoutineSystem::end(std::size_t index) noexcept {
  Slot& slot = slots_[index];
  Routine::Handle frame = slot.frame;  // destroy() is not const in the experimental header
  // The slot is emptied and the counts are settled before the frame is destroyed, since
  // destructors of the routine's locals run then and should find it already ended.
  slot.frame = {};
  perObject_.remove(slot.object);
  ++ended_;
  frame.destroy();
}

void RoutineSystem::timedUpdate(Scene& scene) {
  const Clock& clock = scene.clock();
  // With the slack of 1e-6, a routine due at 2.5 resumes when the clock reads 2.4999995.
  const double now = clock.time() + kTimedSlackSeconds;
  const std::uint64_t frameNumber = clock.frameCount();
  // Routines started below are not due: none comes due in the frame it waited in.
  due_.clear();
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    const Slot& slot = slots_[i];
    if (slot.frame && frameNumber >= slot.dueFrame && now >= slot.dueTime) {
      due_.push_back(i);
    }
  }
  // Ties go by index, which is start order; std::sort, unlike a stable sort, allocates nothing.
  const auto earlier = [this](std::size_t a, std::size_t b) {
    const double dueA = slots_[a].dueTime;
    const double dueB = slots_[b].dueTime;
    return dueA < dueB || (dueA == dueB && a < b);
  };
  if (!std::is_sorted(due_.begin(), due_.end(), earlier)) {
    std::sort(due_.begin(), due_.end(), earlier);
  }
  for (const std::size_t index : due_) {
    // A routine resumed earlier in this loop may have ended this one after it was listed.
    if (slots_[index].frame) {
      resume(index, clock);
    }
  }
  // Only here, once the listed indexes are used up; moving slots sooner would make them point at
  // other routines.
  compact();
}

void RoutineSystem::objectDestroyed(Object& object) {
  const Handle handle = object.handle();
  if (!perObject_.any(handle)) {
    return;
  }
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    if (slots_[i].frame && slots_[i].object == handle) {
      // A running frame cannot be destroyed under its own code, so it is marked and ended when it
      // suspends.
      if (slots_[i].running) {
        slots_[i].stopRequested = true;
      } else {
        end(i);
      }
    }
  }
}

void RoutineSystem::compact() {
  if (ended_ == 0) {
    return;
  }
  std::size_t kept = 0;
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    if (slots_[i].frame) {
      // Live slots move up in order, so serials 4, 5 (ended), 6 become 4, 6 and the binary search
      // still works.
      slots_[kept++] = slots_[i];
    }
  }
  slots_.erase(slots_.begin() + static_cast<std::ptrdiff_t>(kept), slots_.end());
  ended_ = 0;
}

RoutineId startRoutine(Behaviour& owner, Label label, Routine routine) {
  SR_ASSERT(owner.scene().isRunning(), "routines run only in a running scene");
  return RoutineSystem::of(owner.scene()).start(owner, label, std::move(routine));
}

void stopRoutine(Behaviour& owner, RoutineId id) {
  // Looks the system up without installing it: a scene that has none has nothing to stop.
  if (RoutineSystem* system = owner.scene().system<RoutineSystem>()) {
    system->stop(id);
  }
}

void stopRoutines(Behaviour& owner) {
  if (RoutineSystem* system = owner.scene().system<RoutineSystem>()) {
    system->stopAll(owner);
  }
}

}  // namespace platform
