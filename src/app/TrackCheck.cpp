/*
 * Checks a level by its geometry and returns the faults as sentences, or the time a run takes.
 * Collider boxes become world-aligned boxes: trackFaults() tests them one at a time against the
 * squad's start, while placementFaults() merges them into one footprint per piece and compares
 * those. placementFaults() and secondsToFinish() expect tracks that are already laid out, which
 * laidOutCopy() provides without touching the template. The walks that gather colliders skip a
 * switched-off object together with everything below it.
 */
#include "app/TrackCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "game/flow/AlphaBarrier.h"
#include "game/flow/Track.h"
#include "game/targets/Enemy.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/data/ObjectPath.h"
#include "platform/physics/Collider.h"

namespace app {

namespace {

/// How far above the floor's top the squad may start and still land on it.
constexpr float kHighestStartAboveFloor = 2.0f;

// Starts inside out, min at the largest float and max at the lowest, so the first corner merged in
// sets both.
struct Bounds {
  platform::Vec3 min{std::numeric_limits<float>::max()};
  platform::Vec3 max{std::numeric_limits<float>::lowest()};
};

/// The world-aligned box around a collider, as the template places it.
Bounds worldBounds(const platform::Collider& collider) {
  const platform::Collider::Box box = collider.localBox();
  const platform::Mat4& world = collider.object().transform().worldMatrix();
  Bounds bounds;
  // The three bits of `corner` choose the side on x, y and z: corner 5 (binary 101) of a box of
  // size 2 centred on 0 is (1, -1, 1). All eight are needed, because under a rotation a different
  // corner may be the outermost on each axis.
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

// Filled over the whole walk. The flags only go from false to true, so one fitting floor and one
// fitting finish line anywhere in the level are enough.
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
      // An oversized collider counts neither as floor nor as finish line, so its fault may come
      // together with a "no floor" or "no finish line" one.
      continue;
    }
    // The start must lie over the floor on x and z, with the floor's top from 2 below it to 0.01
    // above it: for a start at y 1, tops from -1 to 1.01 fit. A trigger does not count, as it
    // would not hold the squad up.
    if (object.tag() == "Floor" && !collider->isTrigger() && start.x >= bounds.min.x &&
        start.x <= bounds.max.x && start.z >= bounds.min.z && start.z <= bounds.max.z &&
        bounds.max.y <= start.y + 0.01f && bounds.max.y >= start.y - kHighestStartAboveFloor) {
      found.floorUnderStart = true;
    }
    // A trigger will do here, unlike for the floor, and it is enough that the far edge lies beyond
    // the start.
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
  // Read only after layOut() has run, so the walk meets the children as the layout left them.
  for (platform::Object* child : object.children()) {
    layOutTracks(*child);
  }
}

/// A piece seen from above: the x and z its colliders cover.
struct Footprint {
  float left = std::numeric_limits<float>::max();
  float right = std::numeric_limits<float>::lowest();
  float back = std::numeric_limits<float>::max();
  float front = std::numeric_limits<float>::lowest();

  // True until the first add(), since `left` starts above `right`.
  [[nodiscard]] bool empty() const noexcept { return left > right; }
  void add(const Bounds& b) noexcept {
    left = std::min(left, b.min.x);
    right = std::max(right, b.max.x);
    back = std::min(back, b.min.z);
    front = std::max(front, b.max.z);
  }
};

/// What the piece's colliders cover; `sweep` adds where its bats sweep to.
void cover(const platform::Object& object, Footprint& print, bool sweep) {
  if (!object.activeInHierarchy()) {
    return;
  }
  for (const auto& component : object.components()) {
    if (const auto* collider = dynamic_cast<const platform::Collider*>(component.get())) {
      Bounds bounds = worldBounds(*collider);
      print.add(bounds);
      // Looked up on the collider's own object: a collider on a child of the bat's object is not
      // swept.
      const auto* enemy = object.getComponent<game::Enemy>();
      const platform::Object* carrier =
          enemy != nullptr && enemy->isBat ? enemy->movingTransform.get() : nullptr;
      // With the carrier at local x 3 under an unscaled parent at x 0, the shift is -6: a collider
      // from 2.5 to 3.5 is added again from -3.5 to -2.5, and the merged footprint covers all of
      // -3.5 to 3.5.
      if (sweep && carrier != nullptr) {
        // The carrier sweeps from x to -x about its parent.
        const float shift = -2.0f * carrier->transform().localPosition().x;
        bounds.min.x += shift;
        bounds.max.x += shift;
        print.add(bounds);
      }
    }
  }
  for (const platform::Object* child : object.children()) {
    cover(*child, print, sweep);
  }
}

// The shared length must exceed the slack on both axes: 0 to 1 against 0.96 to 2 shares 0.04 and
// passes, against 0.9 to 2 it shares 0.1 and counts. A gap gives a negative length.
bool overlap(const Footprint& a, const Footprint& b) noexcept {
  return std::min(a.right, b.right) - std::max(a.left, b.left) > kPlacementSlack &&
         std::min(a.front, b.front) - std::max(a.back, b.back) > kPlacementSlack;
}

/// The z of the first finish line in the level, or none.
bool finishZ(const platform::Object& object, float& z) {
  if (!object.activeInHierarchy()) {
    return false;
  }
  if (object.tag() == "FinishLine" && object.getComponent<platform::Collider>() != nullptr) {
    // The object's own position is taken, not an edge of its collider. Without a match `z` keeps
    // the caller's value.
    z = object.transform().position().z;
    return true;
  }
  for (const platform::Object* child : object.children()) {
    if (finishZ(*child, z)) {
      return true;
    }
  }
  return false;
}

/// Letter cards stand in the bonus run, past the finish line, by design.
bool isBonusPiece(const platform::Object& object) {
  if (object.getComponent<game::AlphaBarrier>() != nullptr) {
    return true;
  }
  for (const platform::Object* child : object.children()) {
    if (isBonusPiece(*child)) {
      return true;
    }
  }
  return false;
}

}  // namespace

std::vector<std::string> placementFaults(const platform::Object& level,
                                         const platform::Vec3& squadStart) {
  std::vector<std::string> faults;
  float finish = std::numeric_limits<float>::max();
  const bool hasFinish = finishZ(level, finish);
  struct Piece {
    const platform::Object* object;
    Footprint still;  // where it stands
  };
  std::vector<Piece> pieces;
  for (const platform::Object* child : level.children()) {
    // Left in, the track's own colliders would be compared with the pieces standing on it.
    if (!child->activeInHierarchy() || child->getComponent<game::Track>() != nullptr) {
      continue;
    }
    Piece piece{child, {}};
    // Two footprints per piece: `still` is for the overlap test, `reach` for the limits of the
    // track. A bat may therefore sweep over a neighbour's place, but not past a rail.
    cover(*child, piece.still, false);
    Footprint reach;
    cover(*child, reach, true);
    if (reach.empty()) {
      continue;  // nothing to meet: a decoration
    }
    const std::string name = "piece \"" + platform::pathOf(*child) + "\"";
    // With the slack added, the limits are -4.05 and 4.05.
    if (reach.left < -kTrackHalfWidth - kPlacementSlack ||
        reach.right > kTrackHalfWidth + kPlacementSlack) {
      faults.push_back(name + " reaches from x " + units(reach.left) + " to " + units(reach.right) +
                       ": off the track, which runs from x " + units(-kTrackHalfWidth) + " to " +
                       units(kTrackHalfWidth));
    }
    if (reach.back < squadStart.z) {
      faults.push_back(name + " starts at z " + units(reach.back) +
                       ", behind the squad's start at z " + units(squadStart.z));
    }
    // Letter cards are let off this check only; the rails, the start and overlaps still apply to
    // them.
    if (hasFinish && reach.front > finish && !isBonusPiece(*child)) {
      faults.push_back(name + " reaches z " + units(reach.front) + ", past the finish line at z " +
                       units(finish));
    }
    pieces.push_back(piece);
  }
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    // Starting after `i` compares each pair once and no piece with itself.
    for (std::size_t j = i + 1; j < pieces.size(); ++j) {
      if (overlap(pieces[i].still, pieces[j].still)) {
        // The place named is where the shared area begins: footprints from x 0 to 2 and from x 1
        // to 3 are reported at x 1.
        faults.push_back("pieces \"" + platform::pathOf(*pieces[i].object) + "\" and \"" +
                         platform::pathOf(*pieces[j].object) + "\" overlap at x " +
                         units(std::max(pieces[i].still.left, pieces[j].still.left)) + ", z " +
                         units(std::max(pieces[i].still.back, pieces[j].still.back)));
      }
    }
  }
  return faults;
}

double secondsToFinish(const platform::Object& level, const platform::Vec3& squadStart,
                       float forwardSpeed) {
  float finish = 0.0f;
  // A speed of zero or less also gives -1, which keeps zero out of the division. A finish 120
  // units ahead at speed 8 gives 15 seconds.
  if (!finishZ(level, finish) || finish <= squadStart.z || forwardSpeed <= 0.0f) {
    return -1.0;
  }
  return static_cast<double>(finish - squadStart.z) / static_cast<double>(forwardSpeed);
}

platform::Object& laidOutCopy(const platform::Object& level, platform::Scene& scratch) {
  // The copy lives in `scratch`, so the returned reference must not outlive that scene.
  platform::Object& copy = scratch.instantiate(level);
  layOutTracks(copy);
  return copy;
}

std::vector<std::string> trackFaults(const platform::Object& level,
                                     const platform::Vec3& squadStart) {
  Findings found;
  visit(level, squadStart, found);
  // These two faults can be told only once the whole tree has been walked, so they follow the ones
  // about single colliders.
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
