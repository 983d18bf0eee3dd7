#include "platform/physics/bullet/BulletWorld.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>

#include <algorithm>

#include "platform/core/Layers.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace platform::physics_detail {

namespace {

/// Boxes thinner than this are thickened: Bullet needs some volume.
constexpr float kMinHalfExtent = 1e-3f;
constexpr float kShapeTolerance = 1e-6f;
/// Bullet's collision margin, shrunk for small boxes so that it stays inside them.
constexpr float kMaxMargin = 0.04f;
/// Contact manifolds and collision algorithms Bullet keeps in pools: the
/// busiest level holds at most about 70 manifolds and 90 algorithms at once
/// (a compound's children count), the busy stretch of bench_physics 110 of
/// each. Bullet's default of 4096 each is some 4 MiB that it
/// writes through when a world is made, a fifth of a headless run's start
/// and again at every level; beyond the pool it takes memory from the heap.
constexpr int kPooledPairs = 512;
constexpr std::size_t kReservedColliders = 4096;
constexpr std::size_t kReservedBodies = 1024;
constexpr std::size_t kReservedDead = 256;
/// Bodies the solver takes in one step, and contacts it orders: the busiest
/// level solves some 330 bodies at once (a break's pieces are bodies).
constexpr int kSolverBodies = 512;
constexpr int kSolverContacts = 1024;

int filterBits(std::uint32_t bits) noexcept {
  return static_cast<int>(bits);
}

std::uint32_t layerBit(int layer) noexcept {
  return 1u << static_cast<unsigned>(layer & 31);
}

const ProxyInfo* proxyOf(const btBroadphaseProxy* proxy) noexcept {
  const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  return object != nullptr ? static_cast<const ProxyInfo*>(object->getUserPointer()) : nullptr;
}

/// Which Bullet objects may touch at all: the layer matrix (as group and mask),
/// never two static colliders, never two parts of one body.
class ContactFilter final : public btOverlapFilterCallback {
 public:
  bool needBroadphaseCollision(btBroadphaseProxy* proxy0,
                               btBroadphaseProxy* proxy1) const override {
    if ((proxy0->m_collisionFilterGroup & proxy1->m_collisionFilterMask) == 0 ||
        (proxy1->m_collisionFilterGroup & proxy0->m_collisionFilterMask) == 0) {
      return false;
    }
    const ProxyInfo* a = proxyOf(proxy0);
    const ProxyInfo* b = proxyOf(proxy1);
    if (a == nullptr || b == nullptr) {
      return true;
    }
    if (a->kind == ProxyKind::Static && b->kind == ProxyKind::Static) {
      return false;
    }
    return a->owner == nullptr || a->owner != b->owner;
  }
};

/// The layer matrix for the boxes inside a compound body, whose colliders may
/// sit on objects of different layers. Each box carries its layer in the user
/// index and the scene's layer table in the user pointer.
bool childLayersMeet(const btCollisionShape* a, const btCollisionShape* b) {
  const void* table = a->getUserPointer();
  if (table == nullptr || table != b->getUserPointer()) {
    return true;
  }
  return static_cast<const LayerTable*>(table)->collides(a->getUserIndex(), b->getUserIndex());
}

std::unique_ptr<btBroadphaseInterface> makeBroadphase() {
  auto broadphase = std::make_unique<btDbvtBroadphase>();
  broadphase->m_deferedcollide = true;
  return broadphase;
}

Vec3 halfExtentsOf(const Collider::Box& box, const Transform& transform) noexcept {
  const Vec3 half = glm::abs(box.size * transform.lossyScale()) * 0.5f;
  return glm::max(half, Vec3(kMinHalfExtent));
}

Pose framePose(const Transform& transform) noexcept {
  return {transform.position(), transform.rotation()};
}

template <class List, class T>
void eraseOne(List& list, T* item) {
  const auto it = std::find(list.begin(), list.end(), item);
  if (it != list.end()) {
    list.erase(it);
  }
}

/// The solver with room for a busy level from the start. Bullet sizes some
/// of its lists to exactly the bodies and contacts of each step: grown step
/// by step, a new world's lists leave a block of nearly every size on the way
/// in the memory pool, where it waits for a reuse that rarely comes, and
/// more of them the more levels a process plays.
class RoomySolver final : public btSequentialImpulseConstraintSolver {
 public:
  RoomySolver() {
    m_tmpSolverBodyPool.reserve(kSolverBodies);
    m_orderTmpConstraintPool.reserve(kSolverContacts);
    m_orderFrictionConstraintPool.reserve(kSolverContacts);
  }
};

std::unique_ptr<btDefaultCollisionConfiguration> makeConfiguration() {
  btDefaultCollisionConstructionInfo pools;
  pools.m_defaultMaxPersistentManifoldPoolSize = kPooledPairs;
  pools.m_defaultMaxCollisionAlgorithmPoolSize = kPooledPairs;
  return std::make_unique<btDefaultCollisionConfiguration>(pools);
}

}  // namespace

BulletWorld::BulletWorld(Scene& scene)
    : scene_(scene),
      gravity_(0.0f, PhysicsWorld::kDefaultGravity, 0.0f),
      configuration_(makeConfiguration()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(configuration_.get())),
      broadphase_(makeBroadphase()),
      solver_(std::make_unique<RoomySolver>()),
      filter_(std::make_unique<ContactFilter>()),
      emptyShape_(std::make_unique<btEmptyShape>()) {
  world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(),
                                                     solver_.get(), configuration_.get());
  world_->setGravity(toBullet(gravity_));
  // Room for a busy level from the start, so that colliders joining in the
  // middle of play (a ring column, a block's pieces) do not grow the lists.
  colliders_.reserve(kReservedColliders);
  bodies_.reserve(kReservedBodies);
  // The bodies and colliders of a few breaks' pieces leave together.
  deadBodies_.reserve(kReservedDead);
  deadColliders_.reserve(kReservedDead);
  deadShapes_.reserve(kReservedDead);
  // Static colliders sleep and keep their bounds; everything that moves is awake.
  world_->setForceUpdateAllAabbs(false);
  world_->getPairCache()->setOverlapFilterCallback(filter_.get());
  gCompoundChildShapePairCallback = &childLayersMeet;
  gCompoundCompoundChildShapePairCallback = &childLayersMeet;
}

BulletWorld::~BulletWorld() {
  for (const auto& record : colliders_) {
    if (record->placement == ColliderRecord::Placement::Single || record->parked) {
      world_->removeCollisionObject(record->object.get());
    }
    if (record->collider != nullptr) {
      record->collider->record_ = nullptr;
    }
  }
  for (const auto& body : bodies_) {
    if (body->inWorld) {
      world_->removeRigidBody(body->rigid.get());
    }
    if (body->body != nullptr) {
      body->body->record_ = nullptr;
    }
  }
  world_.reset();
}

void BulletWorld::addCollider(Collider& collider) {
  auto record = std::make_unique<ColliderRecord>();
  record->collider = &collider;
  record->parkingSlot = parkingSlots_++;
  collider.record_ = record.get();
  colliders_.push_back(std::move(record));
}

void BulletWorld::releaseCollider(Collider& collider) noexcept {
  if (collider.record_ != nullptr) {
    collider.record_->collider = nullptr;
    collider.record_ = nullptr;
  }
}

void BulletWorld::addBody(Rigidbody& body) {
  auto record = std::make_unique<BodyRecord>();
  record->body = &body;
  btRigidBody::btRigidBodyConstructionInfo info(body.mass_, nullptr, emptyShape_.get(),
                                                btVector3(1.0f, 1.0f, 1.0f));
  record->rigid = std::make_unique<btRigidBody>(info);
  record->proxy = {ProxyKind::Body, record.get(), nullptr};
  record->rigid->setUserPointer(&record->proxy);
  body.record_ = record.get();
  bodies_.push_back(std::move(record));
}

void BulletWorld::releaseBody(Rigidbody& body) noexcept {
  if (body.record_ != nullptr) {
    body.record_->body = nullptr;
    body.record_ = nullptr;
  }
}

void BulletWorld::setGravity(const Vec3& gravity) noexcept {
  gravity_ = gravity;
  world_->setGravity(toBullet(gravity));
  for (const auto& body : bodies_) {
    if (body->body != nullptr) {
      body->body->settingsChanged_ = true;
    }
  }
}

std::size_t BulletWorld::placedColliders() const noexcept {
  return static_cast<std::size_t>(std::count_if(
      colliders_.begin(), colliders_.end(),
      [](const auto& record) { return record->placement != ColliderRecord::Placement::None; }));
}

std::size_t BulletWorld::bulletObjects() const noexcept {
  return static_cast<std::size_t>(world_->getNumCollisionObjects());
}

std::size_t BulletWorld::activeBodies() const noexcept {
  return static_cast<std::size_t>(
      std::count_if(bodies_.begin(), bodies_.end(), [](const auto& body) { return body->active; }));
}

void BulletWorld::step(float seconds) {
  syncBodyActivity();
  syncColliders();
  syncBodies();
  freeDead();
  if (!bodiesStocked_) {
    stockBodiesAhead();  // the level's own bodies are in: room for what joins in play
    bodiesStocked_ = true;
  }
  // One fixed step: the frame loop already runs as many steps as the frame needs.
  world_->stepSimulation(seconds, 0, seconds);
  writeBack();
  contacts_.collect(*dispatcher_, scene_.layers());
  contacts_.deliver();
}

void BulletWorld::syncBodyActivity() {
  for (std::size_t i = 0; i < bodies_.size();) {
    BodyRecord& body = *bodies_[i];
    Rigidbody* component = body.body;
    const bool live = component != nullptr && component->isLive() && !component->isDestroying();
    if (live && !body.active) {
      body.active = true;
      body.needsRebuild = true;
      markSubtree(component->object());  // its colliders may belong to it now
    } else if (!live && body.active) {
      deactivate(body);
    }
    if (component == nullptr) {
      deadBodies_.push_back(std::move(bodies_[i]));
      bodies_[i] = std::move(bodies_.back());
      bodies_.pop_back();
      continue;
    }
    ++i;
  }
}

void BulletWorld::syncColliders() {
  const LayerTable& layers = scene_.layers();
  for (std::size_t i = 0; i < colliders_.size();) {
    ColliderRecord& record = *colliders_[i];
    Collider* collider = record.collider;
    if (collider == nullptr || !collider->isLive() || collider->isDestroying()) {
      // Switched off, a single object stays in the world to be switched on
      // again (pooled bullets); one on its way out leaves.
      const bool leaving = collider == nullptr || collider->isDestroying();
      if (record.placement == ColliderRecord::Placement::Single && !leaving) {
        park(record);
      } else if (record.placement != ColliderRecord::Placement::None) {
        unplace(record);
      }
      if (leaving) {
        removeParked(record);
      }
      if (collider == nullptr) {
        deadColliders_.push_back(std::move(colliders_[i]));
        colliders_[i] = std::move(colliders_.back());
        colliders_.pop_back();
        continue;
      }
      ++i;
      continue;
    }
    ++i;

    const Transform& transform = collider->transform();
    const std::uint32_t revision = transform.revision();
    const int layer = collider->object().layer();
    const std::uint32_t mask = layers.mask(layer);
    const bool trigger = collider->isTrigger();
    const bool placed = record.placement != ColliderRecord::Placement::None;
    const bool moved = revision != record.revision;
    const bool filterChanged = layer != record.layer || mask != record.layerMask;
    if (placed && !moved && !record.ownerDirty && !collider->shapeChanged_ && !filterChanged &&
        trigger == record.trigger) {
      continue;  // the common case: a collider that stands still
    }
    if (!collider->hasValidBox()) {
      // Only a box written past its setters gets here; it never reaches Bullet.
      if (placed) {
        unplace(record);
      }
      continue;
    }

    // Moving re-parents too (the revision moves on), so the body is looked up again.
    BodyRecord* owner =
        (!placed || moved || record.ownerDirty) ? findOwner(*collider) : record.owner;
    const Collider::Box box = collider->localBox();
    const Vec3 half = halfExtentsOf(box, transform);
    const Pose world{transform.transformPoint(box.center), transform.rotation()};
    const bool reshape =
        record.shape == nullptr || !nearlyEqual(half, record.halfExtents, kShapeTolerance);

    if (!placed || owner != record.owner || trigger != record.trigger || filterChanged || reshape) {
      if (placed) {
        unplace(record);
      }
      record.trigger = trigger;
      record.layer = layer;
      record.layerMask = mask;
      if (reshape) {
        if (record.shape != nullptr) {
          deadShapes_.push_back(std::move(record.shape));  // a compound may still hold it
        }
        record.shape = std::make_unique<btBoxShape>(toBullet(half));
        record.shape->setMargin(std::min(kMaxMargin, 0.2f * std::min({half.x, half.y, half.z})));
        record.halfExtents = half;
      }
      record.shape->setUserIndex(layer);
      record.shape->setUserPointer(const_cast<LayerTable*>(&layers));
      place(record, owner, world);
    } else if (record.placement == ColliderRecord::Placement::Child) {
      moveChild(record, world);
    } else {
      moveSingle(record, world);
    }
    record.revision = revision;
    record.ownerDirty = false;
    collider->shapeChanged_ = false;
  }
}

void BulletWorld::syncBodies() {
  for (const auto& entry : bodies_) {
    BodyRecord& body = *entry;
    if (!body.active) {
      continue;
    }
    Rigidbody& component = *body.body;
    Transform& transform = component.transform();
    if (body.needsRebuild || component.isKinematic_ != body.kinematic) {
      rebuild(body);
    } else {
      if (component.settingsChanged_) {
        applySettings(body);
      }
      if (body.inWorld && transform.revision() != body.revision) {
        const Pose pose = framePose(transform);
        if (!pose.near(Pose::from(body.rigid->getWorldTransform()))) {
          body.rigid->setCenterOfMassTransform(pose.toBullet());
        }
      }
      if (component.velocityChanged_ && !body.kinematic) {
        body.rigid->setLinearVelocity(toBullet(component.velocity_));
      }
    }
    body.revision = transform.revision();
    component.settingsChanged_ = false;
    component.velocityChanged_ = false;
  }
}

void BulletWorld::writeBack() {
  for (const auto& entry : bodies_) {
    BodyRecord& body = *entry;
    if (!body.active || !body.inWorld || body.kinematic) {
      continue;
    }
    Rigidbody& component = *body.body;
    component.velocity_ = toVec3(body.rigid->getLinearVelocity());
    Transform& transform = component.transform();
    const Pose pose = Pose::from(body.rigid->getWorldTransform());
    if (!pose.near(framePose(transform))) {
      transform.setPosition(pose.position);
      if (!component.freezeRotation_) {
        transform.setRotation(pose.rotation);
      }
    }
    body.revision = transform.revision();
  }
}

void BulletWorld::freeDead() {
  deadColliders_.clear();
  deadBodies_.clear();
  deadShapes_.clear();
}

void BulletWorld::markSubtree(Object& root) {
  scratch_.clear();
  root.getComponentsInChildren<Collider>(scratch_, true);
  for (Collider* collider : scratch_) {
    if (collider->record_ != nullptr) {
      collider->record_->ownerDirty = true;
    }
  }
}

BodyRecord* BulletWorld::findOwner(const Collider& collider) const noexcept {
  for (const Object* object = &collider.object(); object != nullptr; object = object->parent()) {
    for (const auto& component : object->components()) {
      // Rigidbody is final: comparing the type is enough, and cheaper than a cast.
      if (&component->type() != &componentType<Rigidbody>()) {
        continue;
      }
      const auto* body = static_cast<const Rigidbody*>(component.get());
      if (body->record_ != nullptr && body->record_->active) {
        return body->record_;
      }
    }
  }
  return nullptr;
}

void BulletWorld::place(ColliderRecord& record, BodyRecord* owner, const Pose& world) {
  record.owner = owner;
  if (owner != nullptr && !record.trigger) {
    removeParked(record);  // a box of the body's compound from now on
    record.placement = ColliderRecord::Placement::Child;
    record.childIndex = static_cast<int>(owner->solids.size());
    record.pose = toBodyFrame(*owner, world);
    owner->solids.push_back(&record);
    owner->needsRebuild = true;
    return;
  }
  // Triggers stay single objects even on a body: Bullet can only switch off the
  // response of a whole object, not of one box inside a compound.
  record.placement = ColliderRecord::Placement::Single;
  record.pose = world;
  addSingle(record);
  if (owner != nullptr) {
    owner->triggers.push_back(&record);
  }
}

void BulletWorld::unplace(ColliderRecord& record) {
  BodyRecord* owner = record.owner;
  if (record.placement == ColliderRecord::Placement::Single) {
    world_->removeCollisionObject(record.object.get());
    if (owner != nullptr) {
      eraseOne(owner->triggers, &record);
    }
  } else if (record.placement == ColliderRecord::Placement::Child && owner != nullptr) {
    eraseOne(owner->solids, &record);
    for (std::size_t i = 0; i < owner->solids.size(); ++i) {
      owner->solids[i]->childIndex = static_cast<int>(i);
    }
    owner->needsRebuild = true;
  }
  record.placement = ColliderRecord::Placement::None;
  record.owner = nullptr;
  record.childIndex = -1;
}

void BulletWorld::park(ColliderRecord& record) {
  if (record.owner != nullptr) {
    eraseOne(record.owner->triggers, &record);
  }
  btCollisionObject& object = *record.object;
  btBroadphaseProxy* handle = object.getBroadphaseHandle();
  // Meets nothing: its pairs go now, and the filter keeps new ones from forming.
  handle->m_collisionFilterGroup = 0;
  handle->m_collisionFilterMask = 0;
  world_->getPairCache()->cleanProxyFromPairs(handle, dispatcher_.get());
  // Far away and apart from every other parked one, so that the broadphase
  // does not even look at it, and sees it move when it is switched on again.
  const btVector3 spot(1.0e7f + 4.0f * static_cast<float>(record.parkingSlot), 1.0e7f, 1.0e7f);
  const btVector3 half(0.5f, 0.5f, 0.5f);
  broadphase_->setAabb(handle, spot - half, spot + half, dispatcher_.get());
  object.forceActivationState(DISABLE_SIMULATION);
  record.placement = ColliderRecord::Placement::None;
  record.owner = nullptr;
  record.childIndex = -1;
  record.parked = true;
}

void BulletWorld::removeParked(ColliderRecord& record) {
  if (record.parked) {
    world_->removeCollisionObject(record.object.get());
    record.parked = false;
  }
}

void BulletWorld::addSingle(ColliderRecord& record) {
  if (record.object == nullptr) {
    record.object = std::make_unique<btCollisionObject>();
  }
  btCollisionObject& object = *record.object;
  object.setCollisionShape(record.shape.get());
  const ProxyKind kind = record.owner != nullptr ? ProxyKind::Attached
                         : record.moved          ? ProxyKind::Mover
                                                 : ProxyKind::Static;
  record.proxy = {kind, record.owner, &record};
  object.setUserPointer(&record.proxy);
  int flags = kind == ProxyKind::Static ? btCollisionObject::CF_STATIC_OBJECT
                                        : btCollisionObject::CF_KINEMATIC_OBJECT;
  if (record.trigger) {
    flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  }
  object.setCollisionFlags(flags);
  const btTransform pose = record.pose.toBullet();
  object.setWorldTransform(pose);
  object.setInterpolationWorldTransform(pose);
  object.forceActivationState(kind == ProxyKind::Static ? ISLAND_SLEEPING : DISABLE_DEACTIVATION);
  if (record.parked) {
    // Switched on where it stands now, with its filter back.
    record.parked = false;
    btBroadphaseProxy* handle = object.getBroadphaseHandle();
    handle->m_collisionFilterGroup = filterBits(layerBit(record.layer));
    handle->m_collisionFilterMask = filterBits(record.layerMask);
    world_->updateSingleAabb(&object);
    return;
  }
  world_->addCollisionObject(&object, filterBits(layerBit(record.layer)),
                             filterBits(record.layerMask));
}

void BulletWorld::moveSingle(ColliderRecord& record, const Pose& world) {
  if (world.near(record.pose)) {
    return;
  }
  record.pose = world;
  if (record.proxy.kind == ProxyKind::Static) {
    // Its first move: from now on it meets static colliders too. Added anew so
    // that the broadphase looks for what it already overlaps.
    record.moved = true;
    world_->removeCollisionObject(record.object.get());
    addSingle(record);
    return;
  }
  const btTransform pose = world.toBullet();
  record.object->setWorldTransform(pose);
  record.object->setInterpolationWorldTransform(pose);
}

void BulletWorld::moveChild(ColliderRecord& record, const Pose& world) {
  BodyRecord& owner = *record.owner;
  const Pose local = toBodyFrame(owner, world);
  if (local.near(record.pose)) {
    return;
  }
  record.pose = local;
  if (!owner.needsRebuild && owner.compound != nullptr) {
    owner.compound->updateChildTransform(record.childIndex, local.toBullet(), true);
  }
}

Pose BulletWorld::toBodyFrame(const BodyRecord& body, const Pose& world) const noexcept {
  const Pose frame = framePose(body.body->transform());
  const Quat inverse = glm::inverse(frame.rotation);
  return {inverse * (world.position - frame.position), glm::normalize(inverse * world.rotation)};
}

void BulletWorld::deactivate(BodyRecord& body) {
  if (body.inWorld) {
    world_->removeRigidBody(body.rigid.get());
    body.inWorld = false;
  }
  for (ColliderRecord* record : body.solids) {
    record->placement = ColliderRecord::Placement::None;
    record->owner = nullptr;
    record->childIndex = -1;
    record->ownerDirty = true;
  }
  body.solids.clear();
  // Its triggers wait in the world, switched off, for the body to come back.
  while (!body.triggers.empty()) {
    ColliderRecord& record = *body.triggers.back();
    park(record);
    record.proxy.owner = nullptr;
    record.ownerDirty = true;
  }
  body.rigid->setCollisionShape(emptyShape_.get());
  body.compound.reset();
  body.active = false;
  body.needsRebuild = true;
}

void BulletWorld::rebuild(BodyRecord& body) {
  btRigidBody& rigid = *body.rigid;
  Rigidbody& component = *body.body;
  if (body.inWorld) {
    world_->removeRigidBody(&rigid);
    body.inWorld = false;
  }
  std::unique_ptr<btCompoundShape> compound;
  std::uint32_t group = 0;
  std::uint32_t mask = 0;
  if (!body.solids.empty()) {
    compound = std::make_unique<btCompoundShape>(true, static_cast<int>(body.solids.size()));
    for (const ColliderRecord* record : body.solids) {
      compound->addChildShape(record->pose.toBullet(), record->shape.get());
      group |= layerBit(record->layer);
      mask |= record->layerMask;
    }
  }
  rigid.setCollisionShape(compound != nullptr ? static_cast<btCollisionShape*>(compound.get())
                                              : emptyShape_.get());
  body.compound = std::move(compound);
  body.kinematic = component.isKinematic_;
  applySettings(body);

  const btTransform pose = framePose(component.transform()).toBullet();
  rigid.setCenterOfMassTransform(pose);
  rigid.setInterpolationWorldTransform(pose);
  rigid.setLinearVelocity(body.kinematic ? btVector3(0.0f, 0.0f, 0.0f)
                                         : toBullet(component.velocity_));
  rigid.forceActivationState(DISABLE_DEACTIVATION);
  // A kinematic body without solid colliders has nothing to simulate: its
  // triggers follow its transform on their own.
  if (!body.kinematic || body.compound != nullptr) {
    world_->addRigidBody(&rigid, filterBits(group), filterBits(mask));
    body.inWorld = true;
  }
  body.needsRebuild = false;
}

void BulletWorld::applySettings(BodyRecord& body) {
  btRigidBody& rigid = *body.rigid;
  const Rigidbody& component = *body.body;
  if (body.kinematic) {
    rigid.setMassProps(0.0f, btVector3(0.0f, 0.0f, 0.0f));
    rigid.setCollisionFlags((rigid.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                            btCollisionObject::CF_KINEMATIC_OBJECT);
  } else {
    btVector3 inertia(1.0f, 1.0f, 1.0f);
    inertia *= component.mass_ / 6.0f;  // a unit cube, when there is no shape
    if (body.compound != nullptr) {
      body.compound->calculateLocalInertia(component.mass_, inertia);
    }
    rigid.setMassProps(component.mass_, inertia);
    rigid.setCollisionFlags(rigid.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT |
                                                          btCollisionObject::CF_KINEMATIC_OBJECT));
  }
  // Gravity per body, so that switching it leaves the others alone.
  rigid.setFlags(rigid.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  rigid.setGravity(component.useGravity_ && !body.kinematic ? toBullet(gravity_)
                                                            : btVector3(0.0f, 0.0f, 0.0f));
  rigid.setAngularFactor(component.freezeRotation_ ? 0.0f : 1.0f);
  if (component.freezeRotation_) {
    rigid.setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
  }
  rigid.updateInertiaTensor();
}

}  // namespace platform::physics_detail
