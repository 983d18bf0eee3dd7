/*
 * Keeps a moving object's recent positions in a ring, dropping old points from one end and adding
 * new ones at the other late in the frame. Enabling puts the trail in its scene's RenderWorld and
 * disabling takes it out; neither touches the points.
 */
#include "platform/render/TrailRenderer.h"

#include "platform/core/Scene.h"
#include "platform/render/RenderWorld.h"

namespace platform {

void TrailRenderer::describe(TypeBuilder<TrailRenderer>& type) {
  type.field("material", &TrailRenderer::material);
  type.field("time", &TrailRenderer::time);
  type.field("startWidth", &TrailRenderer::startWidth);
  type.field("endWidth", &TrailRenderer::endWidth);
  type.field("minVertexDistance", &TrailRenderer::minVertexDistance);
  type.field("emitting", &TrailRenderer::emitting);
}

void TrailRenderer::clear() noexcept {
  first_ = 0;
  count_ = 0;
}

void TrailRenderer::onEnable() {
  RenderWorld::of(scene()).add(*this);
}

void TrailRenderer::onDisable() {
  RenderWorld::of(scene()).remove(*this);
}

void TrailRenderer::push(const Vec3& position, double now) noexcept {
  // A full ring gives up its oldest point: with first_ at 47, first_ wraps to 0 and the new point
  // lands in slot (0 + 47) % 48 = 47, the one just freed.
  if (count_ == kMaxPoints) {
    first_ = (first_ + 1) % kMaxPoints;
    --count_;
  }
  points_[(first_ + count_) % kMaxPoints] = {position, now};
  ++count_;
}

void TrailRenderer::onLateFrame() {
  const double now = clock().time();
  // Points lie in time order, so the first one young enough ends the search. This runs before the
  // emitting test so that a stopped trail still shrinks.
  while (count_ > 0 && now - points_[first_].time > static_cast<double>(time)) {
    first_ = (first_ + 1) % kMaxPoints;
    --count_;
  }
  if (!emitting) {
    return;
  }
  // Late in the frame, so the point is where the object ended up this frame.
  const Vec3 here = transform().position();
  if (count_ == 0) {
    push(here, now);
    return;
  }
  const Vec3 last = point(count_ - 1).position;
  if (glm::distance(here, last) >= minVertexDistance) {
    push(here, now);
  }
}

}  // namespace platform
