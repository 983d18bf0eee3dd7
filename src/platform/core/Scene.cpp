/*
 * Owns the objects of a scene and drives their lives: building and copying trees, calling
 * behaviours phase by phase, and removing what was destroyed. Creation calls and removal are both
 * deferred. Components made inside a Batch wait in syncQueue_ until the outermost batch ends, and
 * destroy only queues weak references, which destroyDue works off at the end of the frame.
 */
#include "platform/core/Scene.h"

#include <algorithm>

#include "platform/core/Assert.h"
#include "platform/core/Behaviour.h"
#include "platform/core/FieldDescription.h"

namespace platform {

namespace {

// Destruction calls may destroy more; this many rounds in one frame means a loop.
constexpr int kMaxDestroyRounds = 64;

using RemapTable = std::vector<std::pair<Handle, SceneEntity*>>;

// Needs the table sorted by handle index, as instantiate leaves it. The index only finds the
// candidate; the whole handle must match too.
SceneEntity* remapped(const RemapTable& table, Handle handle) {
  const auto it = std::lower_bound(table.begin(), table.end(), handle.index,
                                   [](const std::pair<Handle, SceneEntity*>& entry,
                                      std::uint32_t index) { return entry.first.index < index; });
  if (it != table.end() && it->first == handle) {
    return it->second;
  }
  return nullptr;
}

// Walks lists and records down to the references in them and redirects those whose target was
// copied. A reference with no entry in the table stays as it is: if a copied object refers to its
// own child and to an object elsewhere in the level, only the first is moved, to the new child.
void remapValue(const ValueType& type, void* value, const RemapTable& table) {
  if (type.ref != nullptr) {
    RefBase& ref = *type.ref(value);
    if (SceneEntity* copy = remapped(table, ref.handle())) {
      ref.rebind(copy);
    }
  } else if (type.kind == ValueKind::List) {
    const std::size_t size = type.size(value);
    for (std::size_t i = 0; i < size; ++i) {
      remapValue(*type.element, type.at(value, i), table);
    }
  } else if (type.kind == ValueKind::Record) {
    for (const RecordField& field : *type.recordFields) {
      remapValue(*field.type, field.address(value), table);
    }
  }
}

// Judged from the type alone, so a list counts even when it is empty. It spares instantiate from
// walking values that cannot hold a reference.
bool holdsReferences(const ValueType& type) {
  if (type.kind == ValueKind::Record) {
    for (const RecordField& field : *type.recordFields) {
      if (holdsReferences(*field.type)) {
        return true;
      }
    }
    return false;
  }
  return type.ref != nullptr || (type.kind == ValueKind::List && holdsReferences(*type.element));
}

}  // namespace

Scene::Scene(Mode mode) : mode_(mode) {
  // Takes index 0 in either mode, so that a scheduleIndex_ of 0 can mean "not listed"; the walks
  // over behaviours_ start at 1.
  behaviours_.push_back(nullptr);
  // A template scene never plays: the room below (about 70 KB) would only sit
  // idle in each template a level loads.
  if (mode_ != Mode::Running) {
    return;
  }
  // A break's pieces all go at once, 3 s after it: room for many breaks, so
  // that removing them does not grow the lists in the middle of play.
  pendingDestroy_.reserve(kDestroysAtOnce);
  destroyScratch_.reserve(kDestroysAtOnce);
  // Behaviours that come to life in the middle of play (a ring column, a
  // pooled effect's first use) join lists already at a busy level's size.
  behaviours_.reserve(kBehavioursAtOnce);
  firstRunQueue_.reserve(kFirstRunsAtOnce);
  syncQueue_.reserve(kFirstRunsAtOnce);
}

Scene::~Scene() {
  tearingDown_ = true;
  // Calls first, for the whole scene, so that no destruction call meets a freed object.
  for (std::size_t i = 0; i < roots_.size(); ++i) {
    runDestroyCalls(*roots_[i]);
  }
  while (!roots_.empty()) {
    freeObject(*roots_.back());
  }
  // Systems go last, because runDestroyCalls still reports each object to them.
  systems_.clear();
}

Object& Scene::createObject(std::string name, Object* parent) {
  SR_ASSERT(parent == nullptr || &parent->scene() == this,
            "a parent must belong to the scene of its children");
  auto object = std::unique_ptr<Object>(new Object(*this, std::move(name)));
  Object& created = *object;
  created.sceneIndex_ = objects_.size();
  objects_.push_back(std::move(object));
  if (parent != nullptr && &parent->scene() == this) {
    created.parent_ = parent;
    parent->children_.push_back(&created);
    created.activeInHierarchy_ = parent->activeInHierarchy_;
  } else {
    roots_.push_back(&created);
  }
  return created;
}

Object& Scene::copyTree(const Object& original, Object* parent, std::vector<Component*>& copied,
                        RemapTable& remap) {
  Object& copy = createObject(original.name_, parent);
  copy.tag_ = original.tag_;
  copy.layer_ = original.layer_;
  copy.activeSelf_ = original.activeSelf_;
  // Worked out from the new parent, not taken from the original: an object that is on itself but
  // sits under an inactive parent is inactive there, while its copy at the root is active.
  copy.activeInHierarchy_ =
      original.activeSelf_ && (parent == nullptr || parent->activeInHierarchy_);
  const Transform& from = original.transform_;
  copy.transform_.setLocal(from.localPosition(), from.localRotation(), from.localScale());
  remap.emplace_back(original.handle(), &copy);

  for (const auto& source : original.components_) {
    if (source->destroyCallsDone_) {
      continue;
    }
    const ComponentType& type = source->type();
    if (!SR_CHECK(type.create != nullptr, "component type cannot be made to copy it")) {
      continue;
    }
    std::unique_ptr<Component> component = type.create();
    for (const FieldDesc& field : type.fields) {
      field.type->copy(field.in(*component), field.in(*source));
    }
    // Recorded before attach takes the pointer over; afterwards component is null.
    remap.emplace_back(source->handle(), component.get());
    copied.push_back(component.get());
    copy.attach(std::move(component));
  }
  for (const Object* child : original.children_) {
    copyTree(*child, &copy, copied, remap);
  }
  return copy;
}

Object& Scene::instantiate(const Object& original, Object* parent) {
  std::vector<Component*> copied;
  RemapTable remap;
  // Closes on return, when every reference has been remapped. Without it, creation calls could see
  // fields that still point into the original.
  Batch batch(*this);
  Object& root = copyTree(original, parent, copied, remap);
  std::sort(remap.begin(), remap.end(),
            [](const auto& a, const auto& b) { return a.first.index < b.first.index; });
  for (Component* component : copied) {
    for (const FieldDesc& field : component->type().fields) {
      if (holdsReferences(*field.type)) {
        remapValue(*field.type, field.in(*component), remap);
      }
    }
  }
  return root;
}

Object& Scene::instantiate(const Object& original, const Vec3& position, const Quat& rotation,
                           Object* parent) {
  // With no other batch open, the depth reaches 2 inside the inner instantiate and falls back to 1
  // at its end, so the creation calls wait until position and rotation are set.
  Batch batch(*this);
  Object& root = instantiate(original, parent);
  root.transform().setPosition(position);
  root.transform().setRotation(rotation);
  return root;
}

void Scene::destroy(Object& object, double delay) {
  SR_ASSERT(&object.scene() == this, "destroying an object of another scene");
  // Only an immediate request marks the object at once; with a delay, isDestroying stays false
  // until the destruction calls run. A negative delay counts as 0.
  if (delay <= 0.0) {
    object.destroying_ = true;
    delay = 0.0;
  }
  pendingDestroy_.push_back({RefBase(&object), clock_.time() + delay});
}

void Scene::destroy(Component& component) {
  SR_ASSERT(&component.scene() == this, "destroying a component of another scene");
  component.destroying_ = true;
  pendingDestroy_.push_back({RefBase(&component), clock_.time()});
}

// First means first in objects_, which is not always the oldest: freeObject fills a gap with the
// last object.
Object* Scene::findWithTag(std::string_view tag) const noexcept {
  for (const auto& object : objects_) {
    if (object->activeInHierarchy_ && !object->destroying_ && object->tag_ == tag) {
      return object.get();
    }
  }
  return nullptr;
}

Object* Scene::find(std::string_view name) const noexcept {
  for (const auto& object : objects_) {
    if (object->name_ == name) {
      return object.get();
    }
  }
  return nullptr;
}

void Scene::requestSync(Component& component) {
  syncQueue_.emplace_back(&component);
}

void Scene::endBatch() {
  SR_ASSERT(batchDepth_ > 0, "batch ended twice");
  if (--batchDepth_ > 0) {
    return;
  }
  // Creation calls in the order the components were made; a call that makes
  // more components syncs them directly, as the batch is over.
  for (std::size_t i = 0; i < syncQueue_.size(); ++i) {
    if (Component* component = syncQueue_[i].get()) {
      component->syncState();
    }
  }
  syncQueue_.clear();
}

void Scene::listBehaviour(Behaviour& behaviour) {
  behaviour.scheduleIndex_ = static_cast<std::uint32_t>(behaviours_.size());
  behaviours_.push_back(&behaviour);
}

void Scene::unlistBehaviour(Behaviour& behaviour) {
  if (behaviour.scheduleIndex_ != 0) {
    // The slot is cleared, not erased, so the indices of other behaviours and of a walk in
    // progress stay valid.
    behaviours_[behaviour.scheduleIndex_] = nullptr;
    behaviour.scheduleIndex_ = 0;
    ++removedBehaviours_;
  }
}

void Scene::queueFirstRun(Behaviour& behaviour) {
  behaviour.queuedForFirstRun_ = true;
  firstRunQueue_.emplace_back(&behaviour);
}

void Scene::runPhysicsStep(float stepSeconds) {
  clock_.setInPhysicsStep(true);
  const std::size_t count = behaviours_.size();
  for (std::size_t i = 1; i < count; ++i) {
    Behaviour* behaviour = behaviours_[i];
    if (behaviour != nullptr && behaviour->live_ && behaviour->hasRun_) {
      behaviour->onPhysicsStep();
    }
  }
  // Systems step after the behaviours, so they see what onPhysicsStep changed in this same step.
  for (std::size_t i = 0; i < systems_.size(); ++i) {
    systems_[i].system->physicsStep(*this, stepSeconds);
  }
  clock_.setInPhysicsStep(false);
}

void Scene::runFirstRuns() {
  // Behaviours made or enabled by a first run join this same walk.
  for (std::size_t i = 0; i < firstRunQueue_.size(); ++i) {
    Behaviour* behaviour = firstRunQueue_[i].get();
    if (behaviour == nullptr) {
      continue;
    }
    behaviour->queuedForFirstRun_ = false;
    // A behaviour that is not live at its turn drops out with hasRun_ still false and has to be
    // queued again. The flag is set before the call, so a second entry in the queue cannot repeat
    // the first run.
    if (behaviour->live_ && !behaviour->hasRun_) {
      behaviour->hasRun_ = true;
      behaviour->onFirstRun();
    }
  }
  firstRunQueue_.clear();
}

void Scene::runFrameCalls() {
  // Behaviours added during the walk lie beyond count. One queued for its first run during frame
  // 5's onFrame calls gets that run in frame 6, after the physics steps, and its first onFrame
  // follows.
  const std::size_t count = behaviours_.size();
  for (std::size_t i = 1; i < count; ++i) {
    Behaviour* behaviour = behaviours_[i];
    if (behaviour != nullptr && behaviour->live_ && behaviour->hasRun_) {
      behaviour->onFrame();
    }
  }
}

void Scene::runTimedUpdates() {
  for (std::size_t i = 0; i < systems_.size(); ++i) {
    systems_[i].system->timedUpdate(*this);
  }
}

void Scene::runLateFrameCalls() {
  const std::size_t count = behaviours_.size();
  for (std::size_t i = 1; i < count; ++i) {
    Behaviour* behaviour = behaviours_[i];
    if (behaviour != nullptr && behaviour->live_ && behaviour->hasRun_) {
      behaviour->onLateFrame();
    }
  }
}

// Components are called from the top down, while systems hear of an object only after its subtree:
// for P with a child C the order is P's components, C's components, systems for C, systems for P.
// Nothing is freed here.
void Scene::runDestroyCalls(Object& object) {
  object.destroying_ = true;
  for (std::size_t i = 0; i < object.components_.size(); ++i) {
    object.components_[i]->runDestroyCalls();
  }
  for (std::size_t i = 0; i < object.children_.size(); ++i) {
    runDestroyCalls(*object.children_[i]);
  }
  for (std::size_t i = 0; i < systems_.size(); ++i) {
    systems_[i].system->objectDestroyed(object);
  }
}

void Scene::detachFromParent(Object& object) {
  std::vector<Object*>& siblings = object.parent_ != nullptr ? object.parent_->children_ : roots_;
  // From the back: a scene torn down frees the last child first, which keeps
  // freeing a long list of siblings linear.
  const auto it = std::find(siblings.rbegin(), siblings.rend(), &object);
  SR_ASSERT(it != siblings.rend(), "object missing from its parent's children");
  if (it != siblings.rend()) {
    // base() of a reverse iterator names the element after its own, so the iterator is advanced
    // first: for B in A, B, C, it.base() is C and next(it).base() is B.
    siblings.erase(std::next(it).base());
  }
  object.parent_ = nullptr;
}

void Scene::freeObject(Object& object) {
  while (!object.children_.empty()) {
    freeObject(*object.children_.back());
  }
  detachFromParent(object);
  for (auto& component : object.components_) {
    // Unlisted before the components are freed, or behaviours_ would keep a pointer to freed
    // memory.
    if (auto* behaviour = dynamic_cast<Behaviour*>(component.get())) {
      unlistBehaviour(*behaviour);
    }
  }
  object.components_.clear();
  const std::size_t index = object.sceneIndex_;
  // Filling the gap with the last object avoids shifting the list: with 5 objects, freeing index 1
  // moves the one at 4 there and updates its sceneIndex_. An object that is already last is freed
  // by pop_back.
  if (index + 1 != objects_.size()) {
    objects_[index] = std::move(objects_.back());
    objects_[index]->sceneIndex_ = index;
  }
  objects_.pop_back();
}

// Each round moves the due entries to destroyScratch_, so destruction calls can add to
// pendingDestroy_ while the scratch list is walked. What they destroy without delay goes in the
// next round of the same frame; after 64 rounds the rest waits for the next call.
void Scene::destroyDue() {
  for (int round = 0; round < kMaxDestroyRounds && !pendingDestroy_.empty(); ++round) {
    const double now = clock_.time() + 1e-9;
    destroyScratch_.clear();
    std::size_t kept = 0;
    for (const PendingDestroy& pending : pendingDestroy_) {
      if (pending.dueTime <= now) {
        destroyScratch_.push_back(pending);
      } else {
        pendingDestroy_[kept++] = pending;
      }
    }
    pendingDestroy_.resize(kept);
    if (destroyScratch_.empty()) {
      break;
    }
    // All calls before any memory is freed: a destruction call may still look at
    // another dying object.
    for (const PendingDestroy& pending : destroyScratch_) {
      SceneEntity* entity = pending.target.entity();
      if (auto* object = dynamic_cast<Object*>(entity)) {
        runDestroyCalls(*object);
      } else if (auto* component = dynamic_cast<Component*>(entity)) {
        component->runDestroyCalls();
      }
    }
    for (const PendingDestroy& pending : destroyScratch_) {
      // Looked up again, since freeing an earlier entry may have taken this one along, such as a
      // child listed after its parent; a null entity matches neither cast.
      SceneEntity* entity = pending.target.entity();
      if (auto* object = dynamic_cast<Object*>(entity)) {
        freeObject(*object);
      } else if (auto* component = dynamic_cast<Component*>(entity)) {
        Object& owner = component->object();
        if (auto* behaviour = dynamic_cast<Behaviour*>(component)) {
          unlistBehaviour(*behaviour);
        }
        auto& list = owner.components_;
        list.erase(std::find_if(list.begin(), list.end(),
                                [component](const auto& c) { return c.get() == component; }));
      }
    }
  }
  // Closes the null slots in order and renumbers: with A at 1, null at 2 and C at 3, C moves to 2
  // and its scheduleIndex_ follows. Slot 0 stays reserved.
  if (removedBehaviours_ > 0) {
    std::size_t kept = 1;
    for (std::size_t i = 1; i < behaviours_.size(); ++i) {
      if (Behaviour* behaviour = behaviours_[i]) {
        behaviour->scheduleIndex_ = static_cast<std::uint32_t>(kept);
        behaviours_[kept++] = behaviour;
      }
    }
    behaviours_.resize(kept);
    removedBehaviours_ = 0;
  }
}

}  // namespace platform
