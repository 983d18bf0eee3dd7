#include "app/RunDifficulty.h"

#include <algorithm>

#include "game/common/Tags.h"
#include "game/targets/Enemy.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"

namespace app {

namespace {

using Footprint = RunDifficulty::Footprint;

/// A harmful piece's collider lies within this many units along the track
/// of the piece's own position (a hurdle, a block, a bat over its row).
constexpr float kFarAlong = 4.0f;

/// Whether a member that touches the object is knocked out by it.
bool harmful(const platform::Object& object) {
  const std::string_view tag = object.tag();
  if (tag == game::tags::kEnemy) {
    const auto* enemy = object.getComponent<game::Enemy>();
    return enemy == nullptr || !enemy->isDead;
  }
  return tag == game::tags::kObstacle || tag == game::tags::kHexagon;
}

/// Widens the box to hold the other one too.
void include(Footprint& box, const Footprint& other) {
  box.left = std::min(box.left, other.left);
  box.right = std::max(box.right, other.right);
  box.back = std::min(box.back, other.back);
  box.front = std::max(box.front, other.front);
  box.bottom = std::min(box.bottom, other.bottom);
  box.top = std::max(box.top, other.top);
}

/// The footprint of the object's collider, or of the first one below it;
/// false when it has none that is on.
bool footprint(const platform::Object& object, Footprint& box) {
  const platform::Collider* collider = object.getComponent<platform::Collider>();
  if (collider == nullptr) {
    collider = object.getComponentInChildren<platform::Collider>();
  }
  if (collider == nullptr || !collider->enabled()) {
    return false;
  }
  const platform::Collider::Box local = collider->localBox();
  const platform::Mat4& world = collider->object().transform().worldMatrix();
  constexpr float kFar = std::numeric_limits<float>::max();
  box = {kFar, -kFar, kFar, -kFar, kFar, -kFar};
  for (int corner = 0; corner < 8; ++corner) {
    const platform::Vec3 sign((corner & 1) != 0 ? 0.5f : -0.5f, (corner & 4) != 0 ? 0.5f : -0.5f,
                              (corner & 2) != 0 ? 0.5f : -0.5f);
    const glm::vec4 at = world * glm::vec4(local.center + sign * local.size, 1.0f);
    include(box, {at.x, at.x, at.z, at.z, at.y, at.y});
  }
  return true;
}

}  // namespace

RunDifficulty::~RunDifficulty() {
  listen(false);
}

void RunDifficulty::listen(bool on) noexcept {
  if (on && !listening_) {
    listening_ = platform::addTraceListener(this);
  } else if (!on && listening_) {
    platform::removeTraceListener(this);
    listening_ = false;
  }
}

void RunDifficulty::observe(const platform::Scene& scene, const platform::Object& squad) {
  bool anyMember = false;
  for (const platform::Object* child : squad.children()) {
    Footprint member;
    if (!child->activeInHierarchy() || !footprint(*child, member)) {
      continue;
    }
    if (!anyMember) {
      body_ = member;
      anyMember = true;
      continue;
    }
    include(body_, member);
  }
  if (!anyMember) {
    squeezed_ = false;
    return;
  }
  leftBound_ = -kTrackHalfWidth;
  rightBound_ = kTrackHalfWidth;
  anyAbreast_ = false;
  for (const platform::Object* root : scene.roots()) {
    look(*root, squad);
  }
  const float room = (rightBound_ - leftBound_) - (body_.right - body_.left);
  const bool squeezed = anyAbreast_ && room < kSqueezeRoom;
  squeezes_ += squeezed && !squeezed_ ? 1 : 0;
  squeezed_ = squeezed;
}

void RunDifficulty::look(const platform::Object& object, const platform::Object& squad) {
  if (&object == &squad || !object.activeInHierarchy()) {
    return;
  }
  Footprint piece;
  if (harmful(object)) {
    // Most of the track is far ahead or behind: no need to measure it.
    const float z = object.transform().position().z;
    if (z < body_.back - kFarAlong || z > body_.front + kFarAlong || !footprint(object, piece)) {
      return;
    }
    if (piece.front < body_.back || piece.back > body_.front || piece.top < body_.bottom) {
      return;  // not abreast of the squad, or under it in a jump; its parts are the piece
    }
    if (piece.right <= body_.left) {
      leftBound_ = std::max(leftBound_, piece.right);
      anyAbreast_ = true;
    } else if (piece.left >= body_.right) {
      rightBound_ = std::min(rightBound_, piece.left);
      anyAbreast_ = true;
    }
    // Between members, or touching one: not a way past but a knock-out,
    // counted as a member lost.
    return;
  }
  for (const platform::Object* child : object.children()) {
    look(*child, squad);
  }
}

void RunDifficulty::event(std::string_view name, std::span<const platform::TraceField> fields) {
  if (name != "checkpointPassed" && name != "checkpointTaken") {
    return;
  }
  std::int64_t wall = 0;
  std::int64_t biggest = 0;
  for (const platform::TraceField& field : fields) {
    if (field.key == "level") {
      wall = field.i;
    } else if (field.key == "biggestLetter") {
      biggest = field.i;
    }
  }
  tightestWall_ = std::min(tightestWall_, static_cast<std::int32_t>(biggest - wall));
}

}  // namespace app
