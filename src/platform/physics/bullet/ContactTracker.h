#pragma once

// Finds the contacts that began in a step and delivers them to behaviours.

#include <cstdint>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/physics/Collision.h"

class btDispatcher;
class btManifoldPoint;

namespace platform {
class Behaviour;
class LayerTable;
class Object;
}  // namespace platform

namespace platform::physics_detail {

struct ColliderRecord;

/// Tracks which pairs of colliders touch from one step to the next. A pair is
/// named by the two colliders' creation numbers, so a body rebuilt inside Bullet or a
/// collider moved to another body keeps its contacts.
class ContactTracker {
 public:
  /// Room for a busy track's contacts from the start, so that the first busy
  /// steps do not grow the lists.
  ContactTracker();

  /// Reads Bullet's contact manifolds after a step and notes the pairs that
  /// touch now and did not touch after the previous step.
  void collect(btDispatcher& dispatcher, const LayerTable& layers);
  /// Calls the behaviours for every pair noted by collect.
  void deliver();

  [[nodiscard]] std::size_t touchingPairs() const noexcept { return previous_.size(); }

 private:
  struct PairKey {
    std::uint64_t a = 0;
    std::uint64_t b = 0;
    friend bool operator==(const PairKey&, const PairKey&) = default;
    friend bool operator<(const PairKey& x, const PairKey& y) noexcept {
      return x.a != y.a ? x.a < y.a : x.b < y.b;
    }
  };
  /// One contact point, oriented toward collider a (the smaller key).
  struct Touch {
    PairKey key;
    Collider* a = nullptr;
    Collider* b = nullptr;
    Rigidbody* bodyA = nullptr;  ///< the body each collider moved with, or null
    Rigidbody* bodyB = nullptr;
    bool trigger = false;
    Vec3 point{0.0f};
    Vec3 normalTowardA{0.0f};
    float separation = 0.0f;
  };
  struct SortedTouch {
    PairKey key;
    std::uint32_t index = 0;  ///< in touches_, Bullet's order
  };
  struct Enter {
    Ref<Collider> a;
    Ref<Collider> b;
    Ref<Rigidbody> bodyA;  ///< null handle when a was static
    Ref<Rigidbody> bodyB;
    bool trigger = false;
    std::uint32_t firstTouch = 0;  ///< in sorted_
    std::uint32_t touchCount = 0;
  };

  void addTouch(const btManifoldPoint& point, const ColliderRecord& record0,
                const ColliderRecord& record1);
  void deliverSide(const Enter& enter, Collider& self, const Ref<Rigidbody>& selfBody,
                   Collider& other, const Ref<Rigidbody>& otherBody, float normalSign);
  void callBehaviours(Object& receiver, const Enter& enter, Collider& self,
                      const Ref<Rigidbody>& selfBody, Collider& other, const Collision& collision);

  std::vector<Touch> touches_;
  std::vector<SortedTouch> sorted_;
  std::vector<PairKey> current_;
  std::vector<PairKey> previous_;
  std::vector<Enter> enters_;
  std::vector<ContactPoint> points_;
};

/// Whether a side of a contact may still take part: its collider is live and not
/// being removed, nor is its object or an ancestor, nor the body it had.
[[nodiscard]] bool stillInPlay(const Collider* collider, const Ref<Rigidbody>& body) noexcept;

}  // namespace platform::physics_detail
