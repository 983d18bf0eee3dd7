/*
 * Turns live objects into JSON by walking them and reading each component's fields through its
 * type's field descriptions. A scene dump writes the layer table first, then goes down from each
 * root through components and children, and a recursive step turns one field value at a time into
 * JSON. References become descriptions of where the target is, so the component that holds the
 * field is passed all the way down to tell its own scene from others. Nothing is written back to
 * the scene.
 */
#include "platform/data/SceneDump.h"

#include "platform/core/FieldDescription.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/data/JsonText.h"
#include "platform/data/ObjectPath.h"
#include "platform/data/Resources.h"

namespace platform {

namespace {

using Json = nlohmann::ordered_json;

Json floats(const float* values, std::size_t count) {
  Json list = Json::array();
  for (std::size_t i = 0; i < count; ++i) {
    list.push_back(shortestDouble(values[i]));
  }
  return list;
}

// Gives null when the entity is neither an object nor a component, a null pointer included.
// Otherwise the object is named by its path if it shares the owner's scene, by its template path
// if the resources know one, and by its bare name as the last resort.
Json reference(const Component& owner, const SceneEntity* entity, const DumpOptions& options) {
  const auto* component = dynamic_cast<const Component*>(entity);
  const Object* object =
      component != nullptr ? &component->object() : dynamic_cast<const Object*>(entity);
  if (object == nullptr) {
    return nullptr;
  }
  Json out = Json::object();
  const std::string prefab =
      options.resources != nullptr ? options.resources->pathOf(*object) : std::string();
  if (&object->scene() == &owner.scene()) {
    out["ref"] = pathOf(*object);
  } else if (!prefab.empty()) {
    out["prefab"] = prefab;
  } else {
    out["outside"] = object->name();
  }
  if (component != nullptr) {
    const ComponentType& type = component->type();
    // The index counts the components before the target that are of its type or derived from it.
    // With Box, Circle, Box on one object and unrelated types, the last Box gets index 1; the
    // first gets 0, which is left out.
    std::size_t index = 0;
    for (const auto& other : object->components()) {
      if (other.get() == component) {
        break;
      }
      index += other->type().isA(type) ? 1u : 0u;
    }
    out["component"] = type.name;
    if (index > 0) {
      out["index"] = index;
    }
  }
  return out;
}

Json value(const Component& owner, const ValueType& type, const void* address,
           const DumpOptions& options) {
  switch (type.kind) {
    case ValueKind::Bool:
      return *static_cast<const bool*>(address);
    case ValueKind::Int:
      return *static_cast<const std::int32_t*>(address);
    case ValueKind::Float:
      return shortestDouble(*static_cast<const float*>(address));
    case ValueKind::String:
      return *static_cast<const std::string*>(address);
    case ValueKind::Vector2:
      // Passing the address of x relies on the vector's members lying one after another in memory
      // as plain floats.
      return floats(&static_cast<const Vec2*>(address)->x, 2);
    case ValueKind::Vector3:
      return floats(&static_cast<const Vec3*>(address)->x, 3);
    case ValueKind::Color:
      return floats(&static_cast<const Vec4*>(address)->x, 4);
    case ValueKind::ObjectRef:
    case ValueKind::ComponentRef:
      // The accessor takes a mutable address, hence the cast; the field is only read here.
      return reference(owner, type.ref(const_cast<void*>(address))->entity(), options);
    case ValueKind::Action: {
      const auto& action = *static_cast<const Action*>(address);
      Json out = reference(owner, action.target.get(), options);
      // Checked before "operation" is added, because indexing a null JSON value by a key would
      // turn it into an object, and an action without a target would then look like one with a
      // target.
      if (out.is_null() || !action.isSet()) {
        return nullptr;
      }
      out["operation"] = action.operation;
      return out;
    }
    case ValueKind::Asset: {
      const std::shared_ptr<Asset> asset = type.getAsset(address);
      return asset != nullptr ? Json(asset->path()) : Json(nullptr);
    }
    case ValueKind::Record: {
      Json record = Json::object();
      for (const RecordField& field : *type.recordFields) {
        // Records and lists recurse with the address of the member or element, so they may nest in
        // each other, and a reference deep inside is still judged against the component that owns
        // the whole field.
        record[field.name] =
            value(owner, *field.type, field.address(const_cast<void*>(address)), options);
      }
      return record;
    }
    case ValueKind::List: {
      Json list = Json::array();
      const std::size_t size = type.size(address);
      for (std::size_t i = 0; i < size; ++i) {
        list.push_back(
            value(owner, *type.element, type.at(const_cast<void*>(address), i), options));
      }
      return list;
    }
  }
  // Reached only by a kind that has no case above, as the switch has no default.
  return nullptr;
}

}  // namespace

Json dumpFields(const Component& component, const DumpOptions& options) {
  Json fields = Json::object();
  for (const FieldDesc& field : component.type().fields) {
    fields[field.name] = value(component, *field.type, field.in(component), options);
  }
  return fields;
}

Json dumpObject(const Object& object, const DumpOptions& options) {
  Json out = Json::object();
  out["name"] = object.name();
  out["tag"] = object.tag();
  out["layer"] = object.layer();
  out["active"] = object.activeSelf();
  const Transform& transform = object.transform();
  // Kept in a local because the list below is read through a pointer to its first member.
  const Vec3 euler = transform.localEulerAngles();
  out["transform"] = {{"position", floats(&transform.localPosition().x, 3)},
                      {"euler", floats(&euler.x, 3)},
                      {"scale", floats(&transform.localScale().x, 3)}};
  // Components and children are left out entirely when there are none, so a reader has to take a
  // missing key as an empty list.
  if (!object.components().empty()) {
    Json components = Json::array();
    for (const auto& component : object.components()) {
      components.push_back(
          {{"type", component->type().name}, {"fields", dumpFields(*component, options)}});
    }
    out["components"] = std::move(components);
  }
  if (object.childCount() > 0) {
    Json children = Json::array();
    for (const Object* child : object.children()) {
      children.push_back(dumpObject(*child, options));
    }
    out["children"] = std::move(children);
  }
  return out;
}

Json dumpScene(const Scene& scene, const DumpOptions& options) {
  Json out = Json::object();
  const LayerTable& layers = scene.layers();
  // The JSON type keeps insertion order, so names come out by layer number; unnamed layers are
  // skipped.
  Json names = Json::object();
  for (int i = 0; i < LayerTable::kCount; ++i) {
    if (!layers.name(i).empty()) {
      names[layers.name(i)] = i;
    }
  }
  out["layers"] = std::move(names);
  Json ignored = Json::array();
  for (int a = 0; a < LayerTable::kCount; ++a) {
    // Starting at a gives each unordered pair once and includes a layer against itself: for layers
    // 0 to 2 that is 00, 01, 02, 11, 12, 22.
    for (int b = a; b < LayerTable::kCount; ++b) {
      if (!layers.collides(a, b)) {
        ignored.push_back({a, b});
      }
    }
  }
  out["ignoredCollisions"] = std::move(ignored);
  Json objects = Json::array();
  for (const Object* root : scene.roots()) {
    objects.push_back(dumpObject(*root, options));
  }
  out["objects"] = std::move(objects);
  return out;
}

}  // namespace platform
