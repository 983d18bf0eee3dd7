#pragma once

#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace platform {
class Object;
class Scene;
}  // namespace platform

namespace app {

/// A copy of a level template in `scratch` (a template scene: nothing in it
/// is called) with its tracks laid out as the game lays them out when the
/// level loads, so that the floor and the finish line stand where they play.
[[nodiscard]] platform::Object& laidOutCopy(const platform::Object& level,
                                            platform::Scene& scratch);

/// Colliders larger than this on any axis, in world units, are a slip of the
/// keyboard: the longest track is a few hundred units.
inline constexpr float kLargestCollider = 10000.0f;

/// What a level template needs for a level to be played to its end, and loading
/// alone does not check: a floor (a solid collider on an object tagged "Floor")
/// under the squad's start, a finish line (a collider tagged "FinishLine")
/// ahead of it, and no collider absurdly large. `squadStart` is where the
/// squad stands in the world; the template is copied in at the origin.
/// Each fault names the object it is about.
[[nodiscard]] std::vector<std::string> trackFaults(const platform::Object& level,
                                                   const platform::Vec3& squadStart);

/// The squad runs on x from -kTrackHalfWidth to kTrackHalfWidth, between the rails.
inline constexpr float kTrackHalfWidth = 4.0f;
/// Two pieces overlap, or one leaves the track, only by more than this: a
/// piece set flush against another or against a rail is placed well.
inline constexpr float kPlacementSlack = 0.05f;

/// What a laid-out level's pieces (the children of its root other than its
/// Track) do wrong: a piece whose colliders leave the track (beside the rails,
/// behind the squad's start or past the finish line, where only the bonus
/// run's letter cards stand; a bat over its whole sweep) and two pieces whose
/// colliders overlap, seen from above. Each fault names the pieces.
[[nodiscard]] std::vector<std::string> placementFaults(const platform::Object& level,
                                                       const platform::Vec3& squadStart);

/// Seconds from the squad's start to the finish line of a laid-out level at
/// `forwardSpeed` units a second; negative when there is no finish line ahead.
[[nodiscard]] double secondsToFinish(const platform::Object& level,
                                     const platform::Vec3& squadStart, float forwardSpeed);

}  // namespace app
