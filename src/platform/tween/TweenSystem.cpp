/*
 * Stores tweens as records in serial order and advances them all once per timed update. A step
 * checks that target and id still live, works out the end value the first time, adds the frame
 * time, writes the eased value and, at the end, runs the completion. Ended and killed records are
 * only marked dead, so indexes hold during the pass, and compaction removes them later. Tween
 * handles own nothing: they look their record up by serial for each call and do nothing when it is
 * gone.
 */
#include "platform/tween/TweenSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/time/TimedClock.h"
#include "platform/tween/TimedSystems.h"

namespace platform {

namespace {

constexpr std::size_t kReservedTweens = 1024;

Quat toQuat(const Vec4& v) noexcept {
  // The Quat constructor takes w first, while the Vec4 form keeps it last; mixing the two orders
  // up gives a wrong rotation.
  return Quat(v.w, v.x, v.y, v.z);
}

Vec4 toVec4(const Quat& q) noexcept {
  return Vec4(q.x, q.y, q.z, q.w);
}

/// Exactly `to` at the end, so that a completed tween lands where it was sent.
float mixAt(float from, float to, float eased, bool complete) noexcept {
  // The formula can miss the end by rounding: from 1e8 to 1 the float difference rounds to -1e8,
  // and the sum would be 0 instead of 1.
  return complete ? to : from + (to - from) * eased;
}

/// Height of the arcs over the straight path: `count` hops, each rising to 1 at its middle.
float arcHeight(float eased, int count) noexcept {
  if (count <= 0) {
    return 0.0f;
  }
  // With 2 hops, eased 0.25 gives phase 0.5 and height 1, the top of the first hop; eased 0.5
  // gives phase 1 and height 0, the landing between them.
  const float phase = eased * static_cast<float>(count);
  const float hop = phase - std::floor(phase);
  return 4.0f * hop * (1.0f - hop);
}

/// Sets the tweened axes of `value`, keeping the others as they are.
template <class V>
void mixAxes(V& value, const TweenRecord& r, float eased, bool complete) noexcept {
  for (int axis = 0; axis < r.valueSize; ++axis) {
    // Bit 0 is x, bit 1 is y and bit 2 is z, so a mask of 5 moves x and z and leaves y.
    if ((r.axes & (1u << axis)) != 0) {
      value[axis] = mixAt(r.from[axis], r.to[axis], eased, complete);
    }
  }
}

[[nodiscard]] bool allAxes(const TweenRecord& r) noexcept {
  // For a value of 2 components this is binary 11; mask bits beyond the value's size do not
  // matter.
  const unsigned all = (1u << r.valueSize) - 1u;
  return (r.axes & all) == all;
}

// Turns the end value as set up into the `to` that the steps use. It may run only once per tween:
// for full turns it replaces the quaternion in `from` with Euler angles, and a second run would
// read those as a quaternion.
void prepare(TweenRecord& r) {
  r.prepared = true;
  if (r.kind == TweenKind::Rotation || r.kind == TweenKind::LocalRotation) {
    const Quat start = toQuat(r.from);
    if (r.rotateMode == RotateMode::FullTurns) {
      const Vec3 euler = quatToEuler(start);
      r.from = Vec4(euler, 0.0f);
      r.to = Vec4(r.relative ? euler + Vec3(r.end) : Vec3(r.end), 0.0f);
    } else {
      // The end becomes a single quaternion, so whole turns in the angles are lost here; the
      // branch above keeps the angles and with them a turn of 360.
      const Vec3 endEuler = r.relative ? quatToEuler(start) + Vec3(r.end) : Vec3(r.end);
      r.to = toVec4(eulerToQuat(endEuler));
    }
    return;
  }
  r.to = r.relative ? r.from + r.end : r.end;
}

Quat rotationAt(const TweenRecord& r, float eased, bool complete) noexcept {
  if (r.rotateMode == RotateMode::FullTurns) {
    const Vec3 from(r.from);
    const Vec3 to(r.to);
    return eulerToQuat(complete ? to : from + (to - from) * eased);
  }
  return complete ? toQuat(r.to) : glm::slerp(toQuat(r.from), toQuat(r.to), eased);
}

void apply(const TweenRecord& r, SceneEntity& target, float eased, bool complete) {
  if (r.kind == TweenKind::Value) {
    // The current value is read only when some axis has to be kept; otherwise the zeros are all
    // overwritten.
    Vec4 value = allAxes(r) ? Vec4(0.0f) : r.accessor.read(target);
    mixAxes(value, r, eased, complete);
    r.accessor.write(target, value);
    return;
  }
  // The remaining kinds move a transform, so their target must be an Object; the cast does not
  // check it.
  Transform& transform = static_cast<Object&>(target).transform();
  switch (r.kind) {
    case TweenKind::Position: {
      Vec3 position = allAxes(r) ? Vec3(0.0f) : transform.position();
      mixAxes(position, r, eased, complete);
      transform.setPosition(position);
      break;
    }
    case TweenKind::LocalPosition: {
      Vec3 position = allAxes(r) ? Vec3(0.0f) : transform.localPosition();
      mixAxes(position, r, eased, complete);
      transform.setLocalPosition(position);
      break;
    }
    case TweenKind::LocalScale: {
      Vec3 scale = allAxes(r) ? Vec3(0.0f) : transform.localScale();
      mixAxes(scale, r, eased, complete);
      transform.setLocalScale(scale);
      break;
    }
    case TweenKind::Rotation:
      transform.setRotation(rotationAt(r, eased, complete));
      break;
    case TweenKind::LocalRotation:
      transform.setLocalRotation(rotationAt(r, eased, complete));
      break;
    case TweenKind::Jump: {
      // Nothing is read back from the transform, so a jump's record has to tween all three axes;
      // one left out would be set to 0.
      Vec3 position(0.0f);
      mixAxes(position, r, eased, complete);
      // The arc comes on top of the straight path: with height 2 and one hop, eased 0.5 adds 2 to
      // y. The last step leaves it out, so the jump lands exactly on its end.
      if (!complete) {
        position.y += r.jumpHeight * arcHeight(eased, r.jumpCount);
      }
      transform.setPosition(position);
      break;
    }
    case TweenKind::Value:
      break;
  }
}

}  // namespace

TweenSystem& TweenSystem::of(Scene& scene) {
  if (TweenSystem* system = scene.system<TweenSystem>()) {
    return *system;
  }
  installTimedSystems(scene);
  return *scene.system<TweenSystem>();
}

TweenSystem::TweenSystem() {
  records_.reserve(kReservedTweens);
}

Tween TweenSystem::add(const TweenRecord& record) {
  records_.push_back(record);
  TweenRecord& added = records_.back();
  // Serials only grow and records are appended, which keeps the list sorted for the binary search
  // in find.
  added.serial = nextSerial_++;
  return Tween(this, added.serial, records_.size() - 1);
}

TweenRecord* TweenSystem::find(std::uint64_t serial, std::size_t hint) noexcept {
  TweenRecord* found = nullptr;
  // The hint is right until compaction moves the record; the serial shows whether another one now
  // sits there.
  if (hint < records_.size() && records_[hint].serial == serial) {
    found = &records_[hint];
  } else {
    const auto it = std::lower_bound(
        records_.begin(), records_.end(), serial,
        [](const TweenRecord& r, std::uint64_t wanted) { return r.serial < wanted; });
    if (it != records_.end() && it->serial == serial) {
      found = &*it;
    }
  }
  // Dead records stay in the list for a while, but to a handle they are already gone.
  return found != nullptr && !found->dead ? found : nullptr;
}

void TweenSystem::markDead(TweenRecord& record) noexcept {
  // Counting a record twice would make compaction start too early, as it relies on this count.
  if (!record.dead) {
    record.dead = true;
    ++dead_;
  }
}

void TweenSystem::kill(Handle entity) noexcept {
  // A tween without an id holds a null id handle, so a null argument would match and kill it.
  if (entity.isNull()) {
    return;
  }
  for (TweenRecord& r : records_) {
    if (r.target.handle() == entity || r.id.handle() == entity) {
      markDead(r);
    }
  }
}

void TweenSystem::killAll() noexcept {
  for (TweenRecord& r : records_) {
    markDead(r);
  }
}

void TweenSystem::timedUpdate(Scene& scene) {
  const auto seconds = static_cast<double>(scene.clock().frameTime());
  // Tweens made by completions below start stepping next frame.
  const std::size_t count = records_.size();
  for (std::size_t i = 0; i < count; ++i) {
    // A completion earlier in this pass may have killed this tween.
    if (!records_[i].dead) {
      step(i, seconds);
    }
  }
  compact();
}

void TweenSystem::step(std::size_t index, double seconds) {
  TweenRecord& r = records_[index];
  SceneEntity* target = r.target.entity();
  // A null id handle means that no id was set; one that is not null but finds no entity means that
  // the id has gone.
  if (target == nullptr || (!r.id.handle().isNull() && r.id.entity() == nullptr)) {
    markDead(r);  // its target or id went: stop without a word
    return;
  }
  if (!r.prepared) {
    prepare(r);
  }
  r.elapsed += seconds;
  const bool complete =
      !(r.duration > 0.0f) || r.elapsed + kTimedSlackSeconds >= static_cast<double>(r.duration);
  const float progress =
      complete ? 1.0f : static_cast<float>(r.elapsed / static_cast<double>(r.duration));
  apply(r, *target, evaluateEase(r.ease, progress), complete);
  if (!complete) {
    return;
  }
  // Marked before the completion runs, so the tween no longer counts as active inside it.
  markDead(r);
  if (!r.hasCompletion) {
    return;
  }
  // The completion may make tweens and so move the records: copy what it needs first.
  const BoundCall completion = r.completion;
  const RefBase owner = r.completionOwner;
  // A null handle means that the completion was set without an owner and runs regardless; an owner
  // that was set but has gone cancels it.
  if (owner.handle().isNull()) {
    completion(nullptr);
  } else if (SceneEntity* live = owner.entity()) {
    completion(live);
  }
}

void TweenSystem::compact() {
  // Dead records are skipped by the steps; moving the live ones up costs a copy
  // of every record behind the first dead one, so wait until a quarter is dead.
  if (dead_ == 0 || dead_ * 4 < records_.size()) {
    return;
  }
  std::size_t kept = 0;
  // Live records before the first dead one are already in place and need no copy.
  while (kept < records_.size() && !records_[kept].dead) {
    ++kept;
  }
  for (std::size_t i = kept; i < records_.size(); ++i) {
    if (!records_[i].dead) {
      records_[kept++] = records_[i];
    }
  }
  records_.erase(records_.begin() + static_cast<std::ptrdiff_t>(kept), records_.end());
  dead_ = 0;
}

// Tween's handle functions live here, beside the records they change.

TweenRecord* Tween::record() const {
  // Looked up afresh each time, because a stored pointer would dangle once the records move.
  return system_ != nullptr ? system_->find(serial_, hint_) : nullptr;
}

Tween& Tween::setEase(Ease ease) {
  if (TweenRecord* r = record()) {
    r->ease = ease;
  }
  return *this;
}

Tween& Tween::setRelative(bool relative) {
  if (TweenRecord* r = record()) {
    // Only prepare reads the flag, so a later change would have no effect.
    SR_ASSERT(!r->prepared, "set a tween up before its first step");
    r->relative = relative;
  }
  return *this;
}

Tween& Tween::setId(const SceneEntity& id) {
  if (TweenRecord* r = record()) {
    r->id = RefBase(&id);
  }
  return *this;
}

Tween& Tween::setCompletion(RefBase owner, BoundCall call) {
  if (TweenRecord* r = record()) {
    r->completionOwner = owner;
    r->completion = call;
    r->hasCompletion = true;
  }
  return *this;
}

void Tween::kill() {
  if (TweenRecord* r = record()) {
    // Writes no value, so the target stays where the last step put it.
    system_->markDead(*r);
  }
}

bool Tween::isActive() const {
  return record() != nullptr;
}

}  // namespace platform
