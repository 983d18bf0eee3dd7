/*
 * Fetches a pooled effect, then colours, places and activates it in that order, so that activation
 * already sees the final colour and position.
 */
#include "game/common/PooledEffect.h"

#include "game/shooting/ObjectPooler.h"
#include "platform/core/Object.h"
#include "platform/render/ParticleEmitter.h"

namespace game {

namespace {

void tint(platform::Object& object, const platform::Vec4& colour) {
  if (auto* emitter = object.getComponent<platform::ParticleEmitter>()) {
    emitter->startColor = colour;
  }
}

}  // namespace

platform::Object* playPooledEffect(std::string_view key, const platform::Vec3& position,
                                   EffectTint tintWith, const platform::Vec4& colour) {
  ObjectPooler* pool = ObjectPooler::SharedInstance.get();
  platform::Object* effect = pool != nullptr ? pool->GetPooledObject(key) : nullptr;
  if (effect == nullptr) {
    return nullptr;
  }
  // With None the colour argument is ignored and no emitter is touched.
  if (tintWith != EffectTint::None) {
    tint(*effect, colour);
  }
  // The count is tested first, so child 0 is not asked of a childless effect.
  if (tintWith == EffectTint::OwnAndFirstChild && effect->childCount() > 0) {
    tint(*effect->child(0), colour);
  }
  effect->transform().setPosition(position);
  effect->setActive(true);
  return effect;
}

}  // namespace game
