#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneSystem.h"
#include "platform/time/BoundCall.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenAccessor.h"

namespace platform {

class Scene;

/// What a tween writes.
enum class TweenKind : std::uint8_t {
  Position,       ///< world position, by axes
  LocalPosition,  ///< by axes
  Rotation,       ///< world rotation
  LocalRotation,
  LocalScale,  ///< by axes
  Jump,        ///< world position along arcs
  Value,       ///< a float or Vec2 of the target through its accessor, by axes
};

/// One tween as the system keeps it. Made by the tween functions (Tweens.h).
struct TweenRecord {
  std::uint64_t serial = 0;
  RefBase target;  ///< the object it moves, or the owner of the accessor
  RefBase id;      ///< null, or what it is also known by
  RefBase completionOwner;
  BoundCall completion;
  TweenAccessor accessor;
  /// The value when the tween was made. A rotation is x, y, z, w; a full-turns
  /// rotation turns it into Euler degrees at the first step.
  Vec4 from{0.0f};
  Vec4 end{0.0f};  ///< as given: the end, or the offset from `from` when relative
  Vec4 to{0.0f};   ///< where it moves, fixed at the first step
  double elapsed = 0.0;
  float duration = 0.0f;
  float jumpHeight = 0.0f;
  int jumpCount = 0;
  TweenKind kind = TweenKind::Value;
  Ease ease = kDefaultEase;
  RotateMode rotateMode = RotateMode::Shortest;
  std::uint8_t axes = static_cast<std::uint8_t>(Axes::XYZ);
  std::uint8_t valueSize = 3;  ///< how many of x, y, z the value has
  bool relative = false;
  bool prepared = false;
  bool dead = false;
  bool hasCompletion = false;
};

/// Steps the tweens of a scene in phase 5, after routines and delayed calls.
///
/// A tween steps by the clock's frame time in every frame's phase 5, starting in
/// the frame it was made in (one made by a completion starts in the next frame),
/// so a tween of d seconds made together with a wait of d seconds completes one
/// frame before the wait ends. A duration of zero or less completes at the first
/// step. Completions run in the step that completes. A tween whose target or id
/// is gone stops silently. Steady stepping allocates nothing.
class TweenSystem final : public SceneSystem {
 public:
  /// The scene's tween system; installs the timed systems in their order on first use.
  [[nodiscard]] static TweenSystem& of(Scene& scene);

  TweenSystem();

  /// Adds a filled-in record and gives its handle.
  Tween add(const TweenRecord& record);
  /// Kills every tween whose target or id is `entity`, without completing them.
  void kill(Handle entity) noexcept;
  /// Kills every tween.
  void killAll() noexcept;
  /// Tweens that have neither completed nor been killed (some may be found dead
  /// at their next step).
  [[nodiscard]] std::size_t count() const noexcept { return records_.size() - dead_; }

  [[nodiscard]] TweenRecord* find(std::uint64_t serial, std::size_t hint) noexcept;
  void markDead(TweenRecord& record) noexcept;

  void timedUpdate(Scene& scene) override;

 private:
  void step(std::size_t index, double seconds);
  void compact();

  std::vector<TweenRecord> records_;  // in the order they were made, which is serial order
  std::size_t dead_ = 0;
  std::uint64_t nextSerial_ = 1;
};

}  // namespace platform
