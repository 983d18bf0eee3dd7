#include "platform/fx/MeshFracture.h"

#include <algorithm>
#include <string>

#include "platform/core/Clock.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/fx/Shatter.h"
#include "platform/fx/Solid.h"
#include "platform/physics/Rigidbody.h"
#include "platform/random/Random.h"
#include "platform/render/MeshRenderer.h"

namespace platform {

namespace {
constexpr std::int32_t kMaxCascades = 8;  // 256 pieces is already more than anyone sees

// The solid being broken, kept from one break to the next for its room.
// The pieces are new each time: kept, their lists would keep the largest
// piece ever cut in each place, over a megabyte after a few levels.
fx::Solid& wholeRoom() {
  thread_local fx::Solid whole;
  return whole;
}
}  // namespace

void MeshFracture::describe(TypeBuilder<MeshFracture>& type) {
  type.field("cutCascades", &MeshFracture::cutCascades);
  type.field("explodeForce", &MeshFracture::explodeForce);
  type.field("randomValues", &MeshFracture::randomValues);
  type.operation("fracture", &MeshFracture::fracture);
}

void MeshFracture::fracture() {
  Object& source = object();
  if (fractured_ || source.isDestroying()) {
    return;  // one burst per object, however many bullets hit it in a frame
  }
  fractured_ = true;
  std::int32_t cascades = cutCascades;
  float force = explodeForce;
  if (randomValues) {
    cascades = Random::range(3, 7);
    force = static_cast<float>(Random::range(50, 200));
  }
  cascades = std::clamp(cascades, 0, kMaxCascades);
  lastCascades_ = cascades;
  lastForce_ = force;

  ++fractureCount_;
  fracturing_ = true;
  const MeshRenderer* renderer = source.getComponent<MeshRenderer>();
  if (renderer != nullptr && renderer->mesh != nullptr && !renderer->mesh->indices().empty()) {
    const Transform& placement = source.transform();
    const Quat rotation = placement.rotation();
    const Vec3 scale = placement.lossyScale();
    const Vec3 centre = placement.transformPoint(renderer->mesh->boundsCenter());
    const float push = force * Clock::kPhysicsStep;
    Scene& scene = source.scene();
    Scene::Batch batch(scene);
    fx::Solid& whole = wholeRoom();
    fx::solidFromMesh(*renderer->mesh, whole);
    const std::string name = source.name() + " piece";
    for (const fx::Solid& piece : fx::shatter(whole, cascades)) {
      const Vec3 middle = piece.centroid();
      Object& shard = scene.createObject(name);
      shard.setLayer(source.layer());
      shard.transform().setLocal(placement.transformPoint(middle), rotation, scale);
      MeshRenderer& drawn = shard.addComponent<MeshRenderer>();
      drawn.mesh = fx::meshFromSolid(piece, middle);
      drawn.setSharedMaterial(renderer->sharedMaterial());
      drawn.castShadows = renderer->castShadows;
      Rigidbody& body = shard.addComponent<Rigidbody>();
      Vec3 away = shard.transform().position() - centre;
      const float length = glm::length(away);
      away = length > 1e-6f ? away / length : kUp;
      body.addImpulse(away * (push * body.mass()));
      shard.destroy(kPieceLifetime);
    }
  }
  fracturing_ = false;
  source.destroy();
}

void registerFxComponents() {
  ComponentRegistry::global().add<MeshFracture>();
}

}  // namespace platform
