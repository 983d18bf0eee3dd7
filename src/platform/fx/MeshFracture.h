#pragma once

#include <cstdint>

#include "platform/core/Behaviour.h"
#include "platform/core/FieldDescription.h"

namespace platform {

/// Bursts its object into pieces of real geometry. fracture() cuts the mesh
/// of the object's MeshRenderer `cutCascades` times by random planes into up
/// to 2^cutCascades closed pieces (each cut caps both halves), and puts each
/// piece in the scene as its own object: the fractured object's placement,
/// material and shadow setting, a physics body without a collider (it falls
/// and touches nothing), one push away from the object's centre scaled by
/// `explodeForce`, and removal 3 s later. The fractured object is removed at
/// the end of the frame, so it is gone from the next frame drawn.
///
/// With `randomValues` on (the default), each call draws the cascades from 3
/// to 6 and the force as a whole number from 50 to 199 instead.
class MeshFracture final : public Behaviour {
  SR_COMPONENT(MeshFracture, Behaviour)

 public:
  /// Seconds the pieces stay before they are removed.
  static constexpr double kPieceLifetime = 3.0;

  static void describe(TypeBuilder<MeshFracture>& type);

  std::int32_t cutCascades = 1;
  /// The push as a force of this many newtons over one physics step, away
  /// from the centre of the object (a 1 kg piece leaves at force / 50 units a second).
  float explodeForce = 0.0f;
  bool randomValues = true;

  void fracture();

  /// Whether a fracture is making its pieces right now, and how many
  /// fractures the process has made: making pieces allocates (meshes,
  /// objects), the one thing a steady frame does that allocation counters
  /// must tell apart.
  [[nodiscard]] static bool fracturing() noexcept { return fracturing_; }
  [[nodiscard]] static std::uint64_t fractureCount() noexcept { return fractureCount_; }

  /// The cascades and force of the last fracture, after any random draw.
  [[nodiscard]] std::int32_t lastCascades() const noexcept { return lastCascades_; }
  [[nodiscard]] float lastForce() const noexcept { return lastForce_; }

 private:
  std::int32_t lastCascades_ = 0;
  float lastForce_ = 0.0f;
  bool fractured_ = false;
  static inline bool fracturing_ = false;
  static inline std::uint64_t fractureCount_ = 0;
};

/// Makes MeshFracture known to scene data.
void registerFxComponents();

}  // namespace platform
