#include "app/TrackCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "game/flow/Track.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/data/ObjectPath.h"
#include "platform/physics/Collider.h"

namespace app {

namespace {

/// How far above the floor's top the squad may start and still land on it.
constexpr float kHighestStartAboveFloor = 2.0f;

struct Bounds {
  platform::Vec3 min{std::numeric_limits<float>::max()};
  platform::Vec3 max{std::numeric_limits<float>::lowest()};
};

/// The world-aligned box around a collider, as the template places it.
Bounds worldBounds(const platform::Collider& collider) {
  const platform::Collider::Box box = collider.localBox();
  const platform::Mat4& world = collider.object().transform().worldMatrix();
  Bounds bounds;
  for (int corner = 0; corner < 8; ++corner) {
    const platform::Vec3 sign((corner & 1) != 0 ? 0.5f : -0.5f, (corner & 2) != 0 ? 0.5f : -0.5f,
                              (corner & 4) != 0 ? 0.5f : -0.5f);
    const platform::Vec3 at(world * glm::vec4(box.center + sign * box.size, 1.0f));
    bounds.min = glm::min(bounds.min, at);
    bounds.max = glm::max(bounds.max, at);
  }
  return bounds;
}

/// A length as messages show it: "2", "0.25", "1e+06".
std::string units(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
  return text;
}

std::string placeOf(const platform::Vec3& at) {
  return "(" + units(at.x) + ", " + units(at.y) + ", " + units(at.z) + ")";
}

struct Findings {
  bool floorUnderStart = false;
  bool finishAhead = false;
  std::vector<std::string> faults;
};

void visit(const platform::Object& object, const platform::Vec3& start, Findings& found) {
  if (!object.activeInHierarchy()) {
    return;  // an object switched off in the template takes no part in the level
  }
  for (const auto& component : object.components()) {
    const auto* collider = dynamic_cast<const platform::Collider*>(component.get());
    if (collider == nullptr) {
      continue;
    }
    const Bounds bounds = worldBounds(*collider);
    const platform::Vec3 extent = bounds.max - bounds.min;
    const float largest = std::max({extent.x, extent.y, extent.z});
    if (!std::isfinite(largest) || largest > kLargestCollider) {
      found.faults.push_back("object \"" + platform::pathOf(object) + "\": its " +
                             std::string(component->type().name) + " spans " + units(largest) +
                             " units, more than " + units(kLargestCollider) +
                             " (a typing slip in its size or scale?)");
      continue;
    }
    if (object.tag() == "Floor" && !collider->isTrigger() && start.x >= bounds.min.x &&
        start.x <= bounds.max.x && start.z >= bounds.min.z && start.z <= bounds.max.z &&
        bounds.max.y <= start.y + 0.01f && bounds.max.y >= start.y - kHighestStartAboveFloor) {
      found.floorUnderStart = true;
    }
    if (object.tag() == "FinishLine" && bounds.max.z > start.z) {
      found.finishAhead = true;
    }
  }
  for (const platform::Object* child : object.children()) {
    visit(*child, start, found);
  }
}

void layOutTracks(platform::Object& object) {
  if (auto* track = object.getComponent<game::Track>()) {
    track->layOut();
  }
  for (platform::Object* child : object.children()) {
    layOutTracks(*child);
  }
}

}  // namespace

platform::Object& laidOutCopy(const platform::Object& level, platform::Scene& scratch) {
  platform::Object& copy = scratch.instantiate(level);
  layOutTracks(copy);
  return copy;
}

std::vector<std::string> trackFaults(const platform::Object& level,
                                     const platform::Vec3& squadStart) {
  Findings found;
  visit(level, squadStart, found);
  if (!found.floorUnderStart) {
    found.faults.push_back(
        "no floor under the squad's start " + placeOf(squadStart) +
        ": the squad would fall; give an object tagged \"Floor\" a solid collider whose top is "
        "at most " +
        units(kHighestStartAboveFloor) + " below the start");
  }
  if (!found.finishAhead) {
    found.faults.push_back(
        "no finish line ahead of the squad: the level could never be won; give an object "
        "tagged \"FinishLine\" a collider beyond the start");
  }
  return found.faults;
}

}  // namespace app
