#pragma once

// The tweens the game makes. Each returns a handle to set the ease, the relative
// flag, the id and the completion (Tween.h), starts at the value its target has
// now and steps in phase 5. Durations are seconds of game time; zero or less
// completes at the next step. An end value that is not a number is refused with
// an assertion in debug builds and gives an inactive handle in release builds.

#include <concepts>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenAccessor.h"

namespace platform {

/// World position, whole or one axis (tweenPositionY is the world height).
Tween tweenPosition(Object& object, const Vec3& position, float seconds);
Tween tweenPositionX(Object& object, float x, float seconds);
Tween tweenPositionY(Object& object, float y, float seconds);
Tween tweenPositionZ(Object& object, float z, float seconds);

/// Local position, whole or one axis.
Tween tweenLocalPosition(Object& object, const Vec3& position, float seconds);
Tween tweenLocalPositionX(Object& object, float x, float seconds);
Tween tweenLocalPositionY(Object& object, float y, float seconds);
Tween tweenLocalPositionZ(Object& object, float z, float seconds);

/// World or local rotation to Euler degrees (x pitch, y yaw, z roll). Relative
/// end values add to the Euler angles at the start.
Tween tweenRotation(Object& object, const Vec3& eulerDegrees, float seconds,
                    RotateMode mode = RotateMode::Shortest);
Tween tweenLocalRotation(Object& object, const Vec3& eulerDegrees, float seconds,
                         RotateMode mode = RotateMode::Shortest);

/// Local scale, whole or one axis.
Tween tweenLocalScale(Object& object, const Vec3& scale, float seconds);
Tween tweenLocalScaleX(Object& object, float x, float seconds);
Tween tweenLocalScaleY(Object& object, float y, float seconds);
Tween tweenLocalScaleZ(Object& object, float z, float seconds);

/// Moves the object to a world point along `jumps` arcs that rise `height` above
/// the straight path. The ease shapes the whole path; relative ends are offsets.
Tween tweenJump(Object& object, const Vec3& worldEnd, float height, int jumps, float seconds);

namespace detail {
template <class T>
concept TweenOwner = std::derived_from<T, Component> || std::same_as<T, Object>;

Tween addValueTween(SceneEntity& owner, Scene& scene, const TweenAccessor& accessor,
                    const Vec4& end, int size, Axes axes, float seconds);
}  // namespace detail

/// A float of `owner` through a getter and a setter, such as a speed field:
/// `tweenFloat(*this, &Movement::speed, &Movement::setSpeed, 5.0f, 0.5f)`.
/// The tween is `owner`'s: it stops silently when `owner` is gone.
template <detail::TweenOwner T, class Get, class Set>
Tween tweenFloat(T& owner, Get get, Set set, float end, float seconds) {
  return detail::addValueTween(owner, owner.scene(), TweenAccessor::make<T, float>(get, set),
                               Vec4(end, 0.0f, 0.0f, 0.0f), 1, Axes::X, seconds);
}

/// A Vec2 of `owner` through a getter and a setter, whole or by axes: a UI
/// element's anchored position, or only its horizontal coordinate with Axes::X.
template <detail::TweenOwner T, class Get, class Set>
Tween tweenVec2(T& owner, Get get, Set set, const Vec2& end, float seconds, Axes axes = Axes::XY) {
  return detail::addValueTween(owner, owner.scene(), TweenAccessor::make<T, Vec2>(get, set),
                               Vec4(end, 0.0f, 0.0f), 2, axes, seconds);
}

/// Kills every tween whose target or id is `entity`, without completing them.
void killTweens(const Object& entity) noexcept;
void killTweens(const Component& entity) noexcept;

}  // namespace platform
