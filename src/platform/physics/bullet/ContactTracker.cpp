#include "platform/physics/bullet/ContactTracker.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>

#include "platform/core/Behaviour.h"
#include "platform/core/Layers.h"
#include "platform/core/Object.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/bullet/Records.h"

namespace platform::physics_detail {

namespace {

/// Pairs are sorted, and each pair's sides delivered, by the order in which
/// their colliders were made: the same in every play of a scene load, as
/// handle slots (reused from whatever the process freed last) are not.
std::uint64_t keyOf(const Collider& collider) noexcept {
  return collider.creationNumber();
}

bool destroyingInChain(const Object& object) noexcept {
  for (const Object* o = &object; o != nullptr; o = o->parent()) {
    if (o->isDestroying()) {
      return true;
    }
  }
  return false;
}

Rigidbody* bodyOf(const ColliderRecord& record) noexcept {
  return record.owner != nullptr ? record.owner->body : nullptr;
}

bool meet(const ColliderRecord* a, const ColliderRecord* b, const LayerTable& layers) noexcept {
  return a != nullptr && b != nullptr && a != b && a->collider != nullptr &&
         b->collider != nullptr && layers.collides(a->layer, b->layer);
}

}  // namespace

bool stillInPlay(const Collider* collider, const Ref<Rigidbody>& body) noexcept {
  if (collider == nullptr || !collider->isLive() || collider->isDestroying() ||
      destroyingInChain(collider->object())) {
    return false;
  }
  if (body.handle().isNull()) {
    return true;
  }
  const Rigidbody* rigidbody = body.get();
  return rigidbody != nullptr && rigidbody->isLive() && !rigidbody->isDestroying();
}

ContactTracker::ContactTracker() {
  constexpr std::size_t kTouches = 1024;
  constexpr std::size_t kPairs = 512;
  touches_.reserve(kTouches);
  sorted_.reserve(kTouches);
  points_.reserve(kTouches);
  current_.reserve(kPairs);
  previous_.reserve(kPairs);
  enters_.reserve(kPairs);
}

void ContactTracker::collect(btDispatcher& dispatcher, const LayerTable& layers) {
  touches_.clear();
  const int manifolds = dispatcher.getNumManifolds();
  for (int m = 0; m < manifolds; ++m) {
    const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
    const int count = manifold->getNumContacts();
    if (count == 0) {
      continue;
    }
    const auto* proxy0 = static_cast<const ProxyInfo*>(manifold->getBody0()->getUserPointer());
    const auto* proxy1 = static_cast<const ProxyInfo*>(manifold->getBody1()->getUserPointer());
    if (proxy0 == nullptr || proxy1 == nullptr) {
      continue;
    }
    // Two single objects: every point names the same pair of colliders, and a
    // trigger pair needs only its first.
    if (proxy0->kind != ProxyKind::Body && proxy1->kind != ProxyKind::Body) {
      const ColliderRecord* single0 = proxy0->single;
      const ColliderRecord* single1 = proxy1->single;
      if (!meet(single0, single1, layers)) {
        continue;
      }
      const int used = single0->trigger || single1->trigger ? 1 : count;
      for (int i = 0; i < used; ++i) {
        addTouch(manifold->getContactPoint(i), *single0, *single1);
      }
      continue;
    }
    // The points of a body's manifold name one pair of colliders as a rule;
    // the pair is looked up again only when a point names another of its boxes.
    const ColliderRecord* record0 = nullptr;
    const ColliderRecord* record1 = nullptr;
    for (int i = 0; i < count; ++i) {
      const btManifoldPoint& point = manifold->getContactPoint(i);
      const bool samePair = i > 0 && point.m_index0 == manifold->getContactPoint(i - 1).m_index0 &&
                            point.m_index1 == manifold->getContactPoint(i - 1).m_index1;
      if (!samePair) {
        record0 = proxy0->colliderFor(point.m_index0);
        record1 = proxy1->colliderFor(point.m_index1);
        if (!meet(record0, record1, layers)) {
          record0 = nullptr;
        }
      }
      if (record0 == nullptr) {
        continue;
      }
      if (samePair && (record0->trigger || record1->trigger)) {
        continue;  // a trigger contact reports no points: one touch is enough
      }
      addTouch(point, *record0, *record1);
    }
  }
  // The points of one pair keep Bullet's order: std::sort leaves ties in an
  // order of the library's choosing, and the callbacks read the points in
  // turn. Sorted as small keys, each naming its touch, not the touches.
  sorted_.clear();
  for (std::uint32_t i = 0; i < touches_.size(); ++i) {
    sorted_.push_back({touches_[i].key, i});
  }
  std::sort(sorted_.begin(), sorted_.end(), [](const SortedTouch& x, const SortedTouch& y) {
    return x.key < y.key || (x.key == y.key && x.index < y.index);
  });

  enters_.clear();
  current_.clear();
  // Both lists are in key order: one walk through the previous step's pairs.
  std::size_t before = 0;
  for (std::size_t first = 0; first < sorted_.size();) {
    std::size_t end = first + 1;
    while (end < sorted_.size() && sorted_[end].key == sorted_[first].key) {
      ++end;
    }
    const Touch& touch = touches_[sorted_[first].index];
    current_.push_back(touch.key);
    while (before < previous_.size() && previous_[before] < touch.key) {
      ++before;
    }
    if (before == previous_.size() || previous_[before] != touch.key) {
      Enter enter;
      enter.a = touch.a;
      enter.b = touch.b;
      enter.bodyA = touch.bodyA;
      enter.bodyB = touch.bodyB;
      enter.trigger = touch.trigger;
      enter.firstTouch = static_cast<std::uint32_t>(first);
      enter.touchCount = static_cast<std::uint32_t>(end - first);
      enters_.push_back(enter);
    }
    first = end;
  }
  std::swap(previous_, current_);
}

void ContactTracker::addTouch(const btManifoldPoint& point, const ColliderRecord& record0,
                              const ColliderRecord& record1) {
  // Bullet's normal points from the manifold's second object toward its first.
  Touch touch;
  touch.trigger = record0.trigger || record1.trigger;
  touch.point = toVec3((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f);
  touch.separation = point.getDistance();
  const Vec3 normalToward0 = toVec3(point.m_normalWorldOnB);
  const std::uint64_t key0 = keyOf(*record0.collider);
  const std::uint64_t key1 = keyOf(*record1.collider);
  const bool inOrder = key0 < key1;
  const ColliderRecord& a = inOrder ? record0 : record1;
  const ColliderRecord& b = inOrder ? record1 : record0;
  touch.key = inOrder ? PairKey{key0, key1} : PairKey{key1, key0};
  touch.a = a.collider;
  touch.b = b.collider;
  touch.bodyA = bodyOf(a);
  touch.bodyB = bodyOf(b);
  touch.normalTowardA = inOrder ? normalToward0 : -normalToward0;
  touches_.push_back(touch);
}

void ContactTracker::deliver() {
  // Contacts of one step are all found before any is delivered, so callbacks
  // that move or remove things cannot change what this step reports.
  for (std::size_t i = 0; i < enters_.size(); ++i) {
    const Enter& enter = enters_[i];
    Collider* a = enter.a.get();
    Collider* b = enter.b.get();
    if (!stillInPlay(a, enter.bodyA) || !stillInPlay(b, enter.bodyB)) {
      continue;
    }
    deliverSide(enter, *a, enter.bodyA, *b, enter.bodyB, 1.0f);
    deliverSide(enter, *b, enter.bodyB, *a, enter.bodyA, -1.0f);
  }
  enters_.clear();
}

void ContactTracker::deliverSide(const Enter& enter, Collider& self, const Ref<Rigidbody>& selfBody,
                                 Collider& other, const Ref<Rigidbody>& otherBody,
                                 float normalSign) {
  Collision collision;
  if (!enter.trigger) {
    points_.clear();
    for (std::uint32_t i = 0; i < enter.touchCount; ++i) {
      const Touch& touch = touches_[sorted_[enter.firstTouch + i].index];
      points_.push_back(
          {touch.point, touch.normalTowardA * normalSign, touch.separation, &self, &other});
    }
    collision.other = &other.object();
    collision.otherCollider = &other;
    collision.otherBody = otherBody.get();
    collision.thisCollider = &self;
    collision.contacts = points_;
  }
  Object& own = self.object();
  callBehaviours(own, enter, self, selfBody, other, collision);
  if (Rigidbody* body = selfBody.get(); body != nullptr && &body->object() != &own) {
    callBehaviours(body->object(), enter, self, selfBody, other, collision);
  }
}

void ContactTracker::callBehaviours(Object& receiver, const Enter& enter, Collider& self,
                                    const Ref<Rigidbody>& selfBody, Collider& other,
                                    const Collision& collision) {
  // Index walk: a callback may add components to the object.
  for (std::size_t i = 0; i < receiver.components().size(); ++i) {
    if (!stillInPlay(&self, selfBody)) {
      return;  // an earlier callback removed or switched off this side
    }
    // Each component's type names its base types: cheaper than a dynamic_cast.
    Component* component = receiver.components()[i].get();
    if (!component->type().isA(componentType<Behaviour>())) {
      continue;
    }
    auto* behaviour = static_cast<Behaviour*>(component);
    if (!behaviour->isLive() || behaviour->isDestroying()) {
      continue;
    }
    if (enter.trigger) {
      behaviour->onTrigger(other);
    } else {
      behaviour->onCollision(collision);
    }
  }
}

}  // namespace platform::physics_detail
