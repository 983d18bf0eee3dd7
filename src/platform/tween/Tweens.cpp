/*
 * Turns each tween request into a filled-in TweenRecord and hands it to the scene's TweenSystem,
 * which does the stepping. The placement functions choose a kind, an end value and the axes, then
 * go through addTransformTween, which checks the end and reads the start from the object's
 * transform. Value tweens follow a similar path in addValueTween, with the start read through an
 * accessor. The record's `to` is left unset here because it is fixed at the first step, which
 * leaves room to set the relative flag on the returned handle.
 */
#include "platform/tween/Tweens.h"

#include <cmath>

#include "platform/core/Assert.h"
#include "platform/core/Scene.h"
#include "platform/tween/TweenSystem.h"

namespace platform {

namespace {

// Infinity is refused as well as NaN. All four components count, so callers fill the ones they do
// not use with zero.
bool isFinite(const Vec4& v) noexcept {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::isfinite(v.w);
}

// NaN fails the comparison too, so where the assertion is compiled out it becomes 0, as a negative
// duration does: -2 gives 0, 0.5 stays 0.5.
float checkedDuration(float seconds) noexcept {
  SR_ASSERT(!std::isnan(seconds), "a tween's duration must be a number of seconds");
  return seconds > 0.0f ? seconds : 0.0f;
}

/// Adds a tween of `object`'s placement, starting from its value now; refused
/// (an inactive handle) when the end value is not a number.
Tween addTransformTween(Object& object, TweenRecord r, float seconds) {
  // Checked before anything is read or added, so a refused tween leaves no record behind. The jump
  // height is 0 for the other kinds and passes.
  if (!SR_CHECK(isFinite(r.end) && std::isfinite(r.jumpHeight),
                "a tween's end value must be a number")) {
    return {};
  }
  SR_ASSERT(object.scene().isRunning(), "tweens run only in a running scene");
  const Transform& transform = object.transform();
  r.target = RefBase(&object);
  r.duration = checkedDuration(seconds);
  // The start is read in the same space the kind writes, world or local. Mixing the two would make
  // a parented object leap at the first step.
  switch (r.kind) {
    case TweenKind::Position:
    case TweenKind::Jump:
      r.from = Vec4(transform.position(), 0.0f);
      break;
    case TweenKind::LocalPosition:
      r.from = Vec4(transform.localPosition(), 0.0f);
      break;
    case TweenKind::LocalScale:
      r.from = Vec4(transform.localScale(), 0.0f);
      break;
    // The start is a quaternion, using all four components, while the end holds Euler degrees with
    // w at 0. The two cannot be compared component by component.
    case TweenKind::Rotation: {
      const Quat q = transform.rotation();
      r.from = Vec4(q.x, q.y, q.z, q.w);
      break;
    }
    case TweenKind::LocalRotation: {
      const Quat& q = transform.localRotation();
      r.from = Vec4(q.x, q.y, q.z, q.w);
      break;
    }
    // Value tweens take their start from an accessor in addValueTween, so there is nothing to read
    // from the transform.
    case TweenKind::Value:
      break;
  }
  // The record is passed on complete, since its serial is the only thing still to be given.
  return TweenSystem::of(object.scene()).add(r);
}

// Fills the record for the kinds that need only an end value and axes. Jumps fill their own
// because they also carry a height and a count.
Tween addTransformTween(Object& object, TweenKind kind, const Vec4& end, Axes axes, float seconds,
                        RotateMode mode = RotateMode::Shortest) {
  TweenRecord r;
  r.kind = kind;
  r.end = end;
  r.axes = static_cast<std::uint8_t>(axes);
  r.rotateMode = mode;
  return addTransformTween(object, r, seconds);
}

// An end value for one axis: onAxis(1, 5) gives (0, 5, 0, 0). The zeros are fillers, not goals, so
// the caller must pass the matching axis flag, or the other axes would head for 0.
Vec4 onAxis(int axis, float value) noexcept {
  Vec4 v(0.0f);
  v[axis] = value;
  return v;
}

}  // namespace

Tween tweenPosition(Object& object, const Vec3& position, float seconds) {
  return addTransformTween(object, TweenKind::Position, Vec4(position, 0.0f), Axes::XYZ, seconds);
}
Tween tweenPositionX(Object& object, float x, float seconds) {
  return addTransformTween(object, TweenKind::Position, onAxis(0, x), Axes::X, seconds);
}
Tween tweenPositionY(Object& object, float y, float seconds) {
  return addTransformTween(object, TweenKind::Position, onAxis(1, y), Axes::Y, seconds);
}
Tween tweenPositionZ(Object& object, float z, float seconds) {
  return addTransformTween(object, TweenKind::Position, onAxis(2, z), Axes::Z, seconds);
}

Tween tweenLocalPosition(Object& object, const Vec3& position, float seconds) {
  return addTransformTween(object, TweenKind::LocalPosition, Vec4(position, 0.0f), Axes::XYZ,
                           seconds);
}
Tween tweenLocalPositionX(Object& object, float x, float seconds) {
  return addTransformTween(object, TweenKind::LocalPosition, onAxis(0, x), Axes::X, seconds);
}
Tween tweenLocalPositionY(Object& object, float y, float seconds) {
  return addTransformTween(object, TweenKind::LocalPosition, onAxis(1, y), Axes::Y, seconds);
}
Tween tweenLocalPositionZ(Object& object, float z, float seconds) {
  return addTransformTween(object, TweenKind::LocalPosition, onAxis(2, z), Axes::Z, seconds);
}

// The degrees are stored as given, without wrapping to one turn, so a mode that makes full turns
// can still tell 720 from 0.
Tween tweenRotation(Object& object, const Vec3& eulerDegrees, float seconds, RotateMode mode) {
  return addTransformTween(object, TweenKind::Rotation, Vec4(eulerDegrees, 0.0f), Axes::XYZ,
                           seconds, mode);
}
Tween tweenLocalRotation(Object& object, const Vec3& eulerDegrees, float seconds, RotateMode mode) {
  return addTransformTween(object, TweenKind::LocalRotation, Vec4(eulerDegrees, 0.0f), Axes::XYZ,
                           seconds, mode);
}

Tween tweenLocalScale(Object& object, const Vec3& scale, float seconds) {
  return addTransformTween(object, TweenKind::LocalScale, Vec4(scale, 0.0f), Axes::XYZ, seconds);
}
// The start still holds the whole scale; only the axis flag limits the tween to x.
Tween tweenLocalScaleX(Object& object, float x, float seconds) {
  return addTransformTween(object, TweenKind::LocalScale, onAxis(0, x), Axes::X, seconds);
}
Tween tweenLocalScaleY(Object& object, float y, float seconds) {
  return addTransformTween(object, TweenKind::LocalScale, onAxis(1, y), Axes::Y, seconds);
}
Tween tweenLocalScaleZ(Object& object, float z, float seconds) {
  return addTransformTween(object, TweenKind::LocalScale, onAxis(2, z), Axes::Z, seconds);
}

Tween tweenJump(Object& object, const Vec3& worldEnd, float height, int jumps, float seconds) {
  TweenRecord r;
  r.kind = TweenKind::Jump;
  r.end = Vec4(worldEnd, 0.0f);
  r.jumpHeight = height;
  // A negative count is stored as 0, so the stepping code has to cope with 0 but never with a
  // negative number.
  r.jumpCount = jumps > 0 ? jumps : 0;
  return addTransformTween(object, r, seconds);
}

namespace detail {

// `size` is how many components the value has, 1 for a float and 2 for a Vec2, and `axes` picks
// among them. The owner becomes the record's target, which is what ties the tween's life to it and
// lets killTweens find it.
Tween addValueTween(SceneEntity& owner, Scene& scene, const TweenAccessor& accessor,
                    const Vec4& end, int size, Axes axes, float seconds) {
  if (!SR_CHECK(isFinite(end), "a tween's end value must be a number")) {
    return {};
  }
  SR_ASSERT(scene.isRunning(), "tweens run only in a running scene");
  TweenRecord r;
  r.target = RefBase(&owner);
  r.kind = TweenKind::Value;
  r.accessor = accessor;
  // The getter runs once here, so changes made to the value between this call and the first step
  // do not move the start.
  r.from = accessor.read(owner);
  r.end = end;
  r.axes = static_cast<std::uint8_t>(axes);
  r.valueSize = static_cast<std::uint8_t>(size);
  r.duration = checkedDuration(seconds);
  return TweenSystem::of(scene).add(r);
}

}  // namespace detail

// Looks the system up instead of calling TweenSystem::of, which would install it. A scene without
// one has no tweens to kill.
void killTweens(const Object& entity) noexcept {
  if (TweenSystem* system = entity.scene().system<TweenSystem>()) {
    system->kill(entity.handle());
  }
}

void killTweens(const Component& entity) noexcept {
  if (TweenSystem* system = entity.scene().system<TweenSystem>()) {
    system->kill(entity.handle());
  }
}

}  // namespace platform
