#pragma once

#include <cstdint>
#include <type_traits>

#include "platform/core/Handle.h"
#include "platform/core/Ref.h"
#include "platform/time/BoundCall.h"
#include "platform/tween/Ease.h"

namespace platform {

class TweenSystem;
struct TweenRecord;

/// How a rotation tween turns.
enum class RotateMode : std::uint8_t {
  /// From the current rotation to the end rotation the shortest way.
  Shortest,
  /// Through the Euler angles from the current ones to the end ones, full turns
  /// included: a relative turn of (0, 360, 0) spins once about up.
  FullTurns,
};

/// Which axes of a position, scale or 2D value a tween moves; the others are
/// left as they are, so other code may move them meanwhile.
enum class Axes : std::uint8_t { X = 1, Y = 2, Z = 4, XY = 3, XZ = 5, YZ = 6, XYZ = 7 };

/// A handle on a tween, to set it up right after making it:
///
///   tweenLocalPositionX(object(), -x, speed).setId(object());
///   tweenLocalRotation(object(), {0, 360, 0}, 0.15f, RotateMode::FullTurns)
///       .setRelative().setEase(Ease::Linear).onComplete(*this, &Spinner::spinDone);
///
/// Set up a tween before its first step (in the code that made it). A handle of
/// a tween that ended, was killed or was refused does nothing. Do not keep
/// handles beyond the scene's life.
class Tween {
 public:
  Tween() = default;

  /// The ease; out-quad unless set.
  Tween& setEase(Ease ease);
  /// The end value as an offset from the value at the start.
  Tween& setRelative(bool relative = true);
  /// What the tween is known by besides its target (usually a scene object that
  /// can die): killTweens of the id stops it, and so does the id's removal.
  Tween& setId(const SceneEntity& id);
  /// Runs `action` (a callable taking nothing) when the tween completes. It runs
  /// in phase 5; a killed or stopped tween does not complete.
  template <class F>
  Tween& onComplete(F action) {
    static_assert(std::is_invocable_v<F&>, "expected a callable taking nothing");
    return setCompletion(RefBase(), BoundCall::make<SceneEntity>(action));
  }
  /// Runs `action` on `owner` when the tween completes, unless `owner` is gone:
  /// a member function of T taking nothing, or a callable taking T& or nothing.
  template <class T, class F>
  Tween& onComplete(T& owner, F action) {
    return setCompletion(RefBase(&owner), BoundCall::make<T>(action));
  }

  /// Stops the tween where it is, without completing it.
  void kill();
  /// Not yet completed, killed or refused.
  [[nodiscard]] bool isActive() const;
  explicit operator bool() const { return isActive(); }

 private:
  friend class TweenSystem;

  Tween(TweenSystem* system, std::uint64_t serial, std::size_t hint) noexcept
      : system_(system), serial_(serial), hint_(hint) {}
  [[nodiscard]] TweenRecord* record() const;
  Tween& setCompletion(RefBase owner, BoundCall call);

  TweenSystem* system_ = nullptr;
  std::uint64_t serial_ = 0;
  std::size_t hint_ = 0;  // where it was made; found by serial once records moved
};

}  // namespace platform
