/*
 * Flies a pooled bullet, applies its hit and hands it back to the pool. The shooter places,
 * colours and arms the copy first and turns it active last, since activation starts the clock and
 * takes the trail's colour from the body. The flight then ends either when the squad's range has
 * run out or at the first contact, and both ways turn the object inactive, which is what makes it
 * free again.
 */
#include "game/shooting/Bullet.h"

#include "game/common/PooledEffect.h"
#include "game/common/Tags.h"
#include "game/flow/AlphaBarrier.h"
#include "game/shooting/ObjectPooler.h"
#include "game/squad/PlayerController.h"
#include "game/targets/Enemy.h"
#include "game/targets/HexBlock.h"
#include "platform/core/Scene.h"
#include "platform/core/Trace.h"
#include "platform/fx/MeshFracture.h"
#include "platform/physics/Collider.h"

namespace game {

using platform::Object;

namespace {

constexpr float kTrailAlpha = 0.75f;
constexpr double kCardRemovalDelay = 0.1;

}  // namespace

void Bullet::describe(platform::TypeBuilder<Bullet>& type) {
  type.field("speed", &Bullet::speed);
  type.field("damage", &Bullet::damage);
  type.field("sharedMaterial", &Bullet::sharedMaterial);
}

platform::MeshRenderer* Bullet::bodyOf(const Object& bullet) noexcept {
  return bullet.getComponent<platform::MeshRenderer>();
}

void Bullet::onCreate() {
  meshRenderer = bodyOf(object());
  // Each bullet needs its own material: recolouring a shared one would change the trails of the
  // other bullets too. Without scene data a default material stands in, so onEnable can write the
  // colour without a null test.
  trailMaterial =
      sharedMaterial != nullptr ? sharedMaterial->copy() : std::make_shared<platform::Material>();
  trailRenderer = getComponent<platform::TrailRenderer>();
  // The pool lists a copy right after making it, so the list's length is its place.
  if (const ObjectPooler* pool = ObjectPooler::SharedInstance.get()) {
    poolSlot_ = static_cast<std::int64_t>(pool->pooledObjects().size());
  }
}

platform::Vec4 Bullet::bodyColour() const noexcept {
  const platform::MeshRenderer* body = meshRenderer.get();
  return body != nullptr ? body->color() : platform::Vec4(1.0f);
}

void Bullet::onEnable() {
  startTime = clock().time();
  // Counts up on every activation, so two flights of the same pooled copy stay distinct in the
  // trace.
  ++shots_;
  const platform::Vec4 colour = bodyColour();
  trailMaterial->color = {colour.x, colour.y, colour.z, kTrailAlpha};
  if (platform::TrailRenderer* trail = trailRenderer.get()) {
    trail->material = trailMaterial;
    trail->clear();  // no streak from where this copy flew last
  }
}

void Bullet::onFrame() {
  const PlayerController* squad = PlayerController::instance.get();
  // Without a squad the range is 0, so the bullet goes inactive on its first frame instead of
  // flying on. With a range of 1.5 and speed 5 it covers about 7.5 units.
  const double range = squad != nullptr ? static_cast<double>(squad->distance) : 0.0;
  // The range is read every frame, so a range gate also acts on bullets in flight.
  if (clock().time() - startTime < range) {
    platform::Transform& placement = transform();
    placement.setPosition(placement.position() + placement.forward() * (speed * deltaTime()));
  } else {
    object().setActive(false);  // back in the pool
  }
}

void Bullet::onTrigger(platform::Collider& other) {
  if (!object().activeInHierarchy()) {
    return;  // a bullet hits one thing only
  }
  Object& target = other.object();
  if (platform::tracing()) {
    platform::trace("bulletHit", {{"bullet", poolSlot_},
                                  {"shot", shots_},
                                  {"target", std::string_view(target.name())},
                                  {"tag", std::string_view(target.tag())},
                                  {"damage", damage}});
  }
  if (target.compareTag(tags::kHexagon)) {
    if (HexBlock* block = target.getComponent<HexBlock>()) {
      block->takeDamage(damage);
    }
  } else if (target.compareTag(tags::kEnemy)) {
    if (Enemy* enemy = target.getComponent<Enemy>()) {
      enemy->takeDamage(damage);
    }
  } else if (target.compareTag(tags::kAlphaBarrier)) {
    hitLetterCard(target);
  }
  // Runs whatever was hit, even a target with no known tag or a card that did not break: every
  // contact uses the bullet up.
  splat();
}

void Bullet::hitLetterCard(Object& card) const {
  const PlayerController* squad = PlayerController::instance.get();
  if (squad == nullptr || !squad->playFinishedLevel) {
    return;  // cards break only once the squad counts as finished
  }
  AlphaBarrier* barrier = card.getComponent<AlphaBarrier>();
  const std::int32_t biggest = squad->getBiggestLetter();
  // An equal letter is enough: a card with index 5 breaks when the squad's biggest is 5 or more,
  // and stays whole at 4.
  if (barrier == nullptr || barrier->isUsed || biggest < barrier->index) {
    return;
  }
  // Set before the removal, because the card stays in the scene for another 0.1 s and further
  // bullets may hit it; they find it used and do not break it twice.
  barrier->isUsed = true;
  platform::trace("letterCardBroken",
                  {{"card", card.name()}, {"index", barrier->index}, {"biggestLetter", biggest}});
  if (auto* fracture = card.getComponent<platform::MeshFracture>()) {
    fracture->fracture();
  }
  card.destroy(kCardRemovalDelay);
}

void Bullet::splat() {
  playPooledEffect(poolKeys::kSplat, transform().position(), EffectTint::OwnAndFirstChild,
                   bodyColour());
  object().setActive(false);
}

}  // namespace game
