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

}  // namespace app
