#pragma once

#include <cstdint>
#include <limits>
#include <span>
#include <string_view>

#include "platform/core/Trace.h"

namespace platform {
class Object;
class Scene;
}  // namespace platform

namespace app {

/// How hard one play of a level was, besides the members it cost, as
/// `check-levels --play` reports it: two measures of what the track asked of
/// the player's finger and of the squad's growth, which a squad of two
/// runners cannot show in the members it loses (a won level costs it one at
/// most).
///
/// - Squeezes: the passages where harmful pieces (obstacles, enemies,
///   hexagon blocks) abreast of the squad left it less than `kSqueezeRoom`
///   units of room sideways, between them or between one and the track's
///   edge: each is a place where the squad had to be steered to within half
///   a unit. What the squad shoots down before it comes abreast, jumps
///   over, or passes with a wide way beside it is no squeeze; a run of
///   frames in a squeeze counts once.
/// - The tightest wall: the smallest margin, in letters, between the squad's
///   biggest letter and a checkpoint wall it met; 0 when a wall asked for
///   every letter the squad had, below 0 when a wall took a member.
///
/// Watch it while the squad is on the track: `observe` once a frame; the
/// walls arrive by the game's trace while it listens.
class RunDifficulty : public platform::TraceSink {
 public:
  /// Less room than this, in units, beside the squad is a squeeze.
  static constexpr float kSqueezeRoom = 1.0f;
  /// The track's edges: the squad runs on x from -4 to 4.
  static constexpr float kTrackHalfWidth = 4.0f;
  /// `tightestWall` when the squad met no wall.
  static constexpr std::int32_t kNoWall = std::numeric_limits<std::int32_t>::max();

  RunDifficulty() = default;
  RunDifficulty(const RunDifficulty&) = delete;
  RunDifficulty& operator=(const RunDifficulty&) = delete;
  ~RunDifficulty() override;

  /// Hears the game's checkpoint events from now on (a trace listener), or no longer.
  void listen(bool on) noexcept;

  /// Looks at the squad (the player object, whose direct children are its
  /// members) and at every harmful piece of `scene` abreast of it.
  void observe(const platform::Scene& scene, const platform::Object& squad);

  [[nodiscard]] int squeezes() const noexcept { return squeezes_; }
  [[nodiscard]] std::int32_t tightestWall() const noexcept { return tightestWall_; }

  void event(std::string_view name, std::span<const platform::TraceField> fields) override;

  /// The world box of an object's collider, or of the first one below it.
  struct Footprint {
    float left = 0.0f;
    float right = 0.0f;
    float back = 0.0f;
    float front = 0.0f;
    float bottom = 0.0f;
    float top = 0.0f;
  };

 private:
  void look(const platform::Object& object, const platform::Object& squad);

  Footprint body_;           // the squad this frame: every member's footprint
  float leftBound_ = 0.0f;   // this frame: the nearest harm or edge left of it
  float rightBound_ = 0.0f;  // and right of it
  bool anyAbreast_ = false;  // this frame: some harm stands beside the squad
  bool squeezed_ = false;    // the last frame was in a squeeze
  int squeezes_ = 0;
  std::int32_t tightestWall_ = kNoWall;
  bool listening_ = false;
};

}  // namespace app
