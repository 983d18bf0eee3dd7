/*
 * Keeps one unordered list for each kind of live object that drawing needs, and passes every add
 * and remove on to that kind's LiveList. The object itself carries its place there in renderSlot_,
 * its index plus one, so joining and leaving need no search. The lists hold bare pointers, so an
 * object has to be removed before it is destroyed or moved.
 */
#include "platform/render/RenderWorld.h"

#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/TextLabel.h"
#include "platform/render/TrailRenderer.h"

namespace platform {

// Unlike find, this changes a scene that has no render world yet.
RenderWorld& RenderWorld::of(Scene& scene) {
  if (RenderWorld* world = scene.system<RenderWorld>()) {
    return *world;
  }
  return scene.addSystem<RenderWorld>();
}

RenderWorld::RenderWorld() {
  // Room for a busy level from the start: a ring column or an effect turning
  // live in the middle of play joins a list already at its working size.
  renderers_.items.reserve(4096);
  trails_.items.reserve(1024);
  emitters_.items.reserve(512);
  labels_.items.reserve(1024);
}

const RenderWorld* RenderWorld::find(const Scene& scene) noexcept {
  return scene.system<RenderWorld>();
}

void RenderWorld::add(MeshRenderer& renderer) {
  renderers_.add(renderer, renderer.renderSlot_);
}
// The last renderer fills the gap: with A, B, C in slots 1, 2, 3, removing A puts C in slot 1 and
// leaves C, B. So the order changes, and a removal during a walk over renderers() can skip one. An
// unlisted renderer, slot 0, is left alone.
void RenderWorld::remove(MeshRenderer& renderer) {
  renderers_.remove(renderer.renderSlot_,
                    [](MeshRenderer& r) -> std::uint32_t& { return r.renderSlot_; });
}
void RenderWorld::add(TrailRenderer& trail) {
  trails_.add(trail, trail.renderSlot_);
}
void RenderWorld::remove(TrailRenderer& trail) {
  trails_.remove(trail.renderSlot_,
                 [](TrailRenderer& t) -> std::uint32_t& { return t.renderSlot_; });
}
void RenderWorld::add(ParticleEmitter& emitter) {
  emitters_.add(emitter, emitter.renderSlot_);
}
void RenderWorld::remove(ParticleEmitter& emitter) {
  emitters_.remove(emitter.renderSlot_,
                   [](ParticleEmitter& e) -> std::uint32_t& { return e.renderSlot_; });
}
void RenderWorld::add(Camera& camera) {
  cameras_.add(camera, camera.renderSlot_);
}
void RenderWorld::remove(Camera& camera) {
  cameras_.remove(camera.renderSlot_, [](Camera& c) -> std::uint32_t& { return c.renderSlot_; });
}
void RenderWorld::add(Light& light) {
  lights_.add(light, light.renderSlot_);
}
void RenderWorld::remove(Light& light) {
  lights_.remove(light.renderSlot_, [](Light& l) -> std::uint32_t& { return l.renderSlot_; });
}

void RenderWorld::add(TextLabel& label) {
  labels_.add(label, label.renderSlot_);
}
void RenderWorld::remove(TextLabel& label) {
  labels_.remove(label.renderSlot_, [](TextLabel& l) -> std::uint32_t& { return l.renderSlot_; });
}

}  // namespace platform
