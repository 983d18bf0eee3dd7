/*
 * Keeps a list of scene copies and lends out whichever are inactive. The first run fills the list
 * entry by entry; later requests search it by tag and may add to it. No record of loans is kept:
 * activity alone marks a copy as taken.
 */
#include "game/shooting/ObjectPooler.h"

#include "platform/core/Scene.h"

namespace game {

using platform::Object;

void ObjectPooler::describe(platform::TypeBuilder<ObjectPooler>& type) {
  type.field("itemsToPool", &ObjectPooler::itemsToPool);
}

void ObjectPooler::onCreate() {
  SharedInstance = this;
}

void ObjectPooler::onFirstRun() {
  pooledObjects_.clear();
  std::size_t total = 0;
  for (const ObjectPoolItem& item : itemsToPool) {
    total += item.amountToPool > 0 ? static_cast<std::size_t>(item.amountToPool) : 0;
  }
  pooledObjects_.reserve(total);
  for (const ObjectPoolItem& item : itemsToPool) {
    const Object* original = item.objectToPool.get();
    if (original == nullptr) {
      continue;
    }
    for (std::int32_t i = 0; i < item.amountToPool; ++i) {
      makeCopy(*original);
    }
  }
}

Object* ObjectPooler::makeCopy(const Object& original) {
  Object& copy = scene().instantiate(original);
  copy.setActive(false);
  pooledObjects_.emplace_back(copy);
  return &copy;
}

// The copy returned is not reserved. A caller must turn it active before asking again, or the same
// copy comes back.
Object* ObjectPooler::GetPooledObject(std::string_view tag) {
  // The activity test comes first; an active copy's tag is never looked at.
  for (const auto& ref : pooledObjects_) {
    Object* object = ref.get();
    if (object != nullptr && !object->activeInHierarchy() && object->tag() == tag) {
      return object;
    }
  }
  for (const ObjectPoolItem& item : itemsToPool) {
    const Object* original = item.objectToPool.get();
    if (original != nullptr && original->tag() == tag && item.shouldExpand) {
      // The new copy joins the list, so it is reused like the others once it turns inactive.
      return makeCopy(*original);
    }
  }
  return nullptr;
}

}  // namespace game
