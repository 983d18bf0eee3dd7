/*
 * Copies the object trees of one scene into another in two passes. The first creates objects and
 * components with their field values and records which copy stands for which original; the second
 * uses that record to point references between originals at their copies. A single pass would not
 * do, because a reference may lead to an object that is copied later.
 */
#include "platform/data/SceneCopy.h"

#include <unordered_map>

#include "platform/core/FieldDescription.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"

namespace platform {

namespace {

// The index is widened before the shift so that it fills the upper half without losing bits: index
// 1 and generation 3 give 4294967299.
std::uint64_t keyOf(Handle handle) {
  return (static_cast<std::uint64_t>(handle.index) << 32) | handle.generation;
}

class Copier {
 public:
  explicit Copier(Scene& target) : target_(target) {}

  Object& copy(const Object& original, Object* parent) {
    Object& object = target_.createObject(original.name(), parent);
    object.setTag(original.tag());
    object.setLayer(original.layer());
    object.setActive(original.activeSelf());
    const Transform& from = original.transform();
    object.transform().setLocal(from.localPosition(), from.localRotation(), from.localScale());
    copies_.emplace(keyOf(original.handle()), &object);
    for (const auto& source : original.components()) {
      const ComponentType& type = source->type();
      if (type.create == nullptr) {
        continue;  // the loader made every component, so each can be made again
      }
      std::unique_ptr<Component> component = type.create();
      for (const FieldDesc& field : type.fields) {
        // References still hold the original's target after this; remapReferences corrects them
        // once the whole scene is copied.
        field.type->copy(field.in(*component), field.in(*source));
      }
      copies_.emplace(keyOf(source->handle()), component.get());
      made_.push_back(component.get());
      object.attach(std::move(component));
    }
    for (const Object* child : original.children()) {
      copy(*child, &object);
    }
    return object;
  }

  void remapReferences() {
    for (Component* component : made_) {
      for (const FieldDesc& field : component->type().fields) {
        remap(*field.type, field.in(*component));
      }
    }
  }

 private:
  // Searches lists and records to any depth, so a reference in a list of records is found too. One
  // that is null or leads outside the copied objects stays as it was copied.
  void remap(const ValueType& type, void* value) {
    if (type.ref != nullptr) {
      RefBase& ref = *type.ref(value);
      const auto it = copies_.find(keyOf(ref.handle()));
      if (!ref.handle().isNull() && it != copies_.end()) {
        ref.rebind(it->second);
      }
    } else if (type.kind == ValueKind::List) {
      const std::size_t size = type.size(value);
      for (std::size_t i = 0; i < size; ++i) {
        remap(*type.element, type.at(value, i));
      }
    } else if (type.kind == ValueKind::Record) {
      for (const RecordField& field : *type.recordFields) {
        remap(*field.type, field.address(value));
      }
    }
  }

  Scene& target_;
  // Holds objects and components alike, since a reference may point to either.
  std::unordered_map<std::uint64_t, SceneEntity*> copies_;
  std::vector<Component*> made_;
};

}  // namespace

std::vector<Object*> copyScene(const Scene& source, Scene& target) {
  Scene::Batch batch(target);
  Copier copier(target);
  std::vector<Object*> roots;
  for (const Object* root : source.roots()) {
    roots.push_back(&copier.copy(*root, nullptr));
  }
  copier.remapReferences();
  return roots;
}

}  // namespace platform
