/*
 * Turns one parsed scene document into objects in a scene, reporting faults through the shared
 * FieldReader and carrying on with what can still be read. The layer table comes first, since
 * objects may name layers; then buildObject walks the object list recursively, either creating an
 * object or instantiating a prefab, and applies header, components, children and overrides in that
 * order. Once the whole tree stands, references are bound and checkTree walks the result for rules
 * that need finished objects: total depth, required fields, parent components and each type's own
 * check. Object paths and slots such as "children[2]" are passed down beside the data so that a
 * fault can say where it is.
 */
#include "platform/data/SceneBuilder.h"

#include <cmath>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/data/JsonText.h"
#include "platform/data/ObjectPath.h"
#include "platform/data/Resources.h"
#include "platform/data/Suggest.h"

namespace platform {

namespace {

using Json = nlohmann::json;

// Gives null for a missing key, which callers must tell apart from a key holding JSON null: that
// comes back as a real pointer and fails the type check of whoever reads it.
const Json* member(const Json& object, std::string_view key) {
  const auto it = object.find(key);
  return it != object.end() ? &*it : nullptr;
}

// Without the empty-parent case a root would be reported as "/Door". With it, "" and "Door" give
// "Door", and "Level" and "Door" give "Level/Door".
std::string join(const std::string& parent, const std::string& name) {
  return parent.empty() ? name : parent + "/" + name;
}

std::string listOf(std::initializer_list<std::string_view> words) {
  std::string out;
  for (std::string_view word : words) {
    out += out.empty() ? "" : ", ";
    out += word;
  }
  return out;
}

// Counts the object itself and its descendants, so a prefab root with two childless children gives
// 3. roomFor needs this number before the copy is made.
std::size_t treeSize(const Object& object) {
  std::size_t size = 1;
  for (const Object* child : object.children()) {
    size += treeSize(*child);
  }
  return size;
}

std::string indexed(std::string_view name, std::size_t index) {
  return std::string(name) + "[" + std::to_string(index) + "]";
}

}  // namespace

// The scene is held by reference and must outlive the builder, while the context is kept as a
// copy.
SceneBuilder::SceneBuilder(std::string_view file, Scene& scene, const DataContext& context,
                           LoadReport& report)
    : scene_(scene), context_(context), fields_(file, context, report) {}

// Tests the count before anything is made, so an instance is placed whole or not at all. With a
// limit of 100000 and 99990 objects in the scene, a prefab of 10 still fits and one of 11 is
// refused. The first refusal sets tooMany_, and later calls then return false without a further
// message, even for an object that would fit.
bool SceneBuilder::roomFor(std::size_t count, const FieldPlace& place) {
  if (tooMany_) {
    return false;
  }
  const std::size_t limit =
      context_.resources != nullptr ? context_.resources->objectLimit() : kMaxObjects;
  if (scene_.objectCount() + count <= limit) {
    return true;
  }
  tooMany_ = true;
  fields_.fail(place, "the file makes more than " + std::to_string(limit) +
                          " objects, with the prefabs in them; no level needs that many");
  return false;
}

// Reports each unknown key rather than stopping at the first. Only applyOverrides acts on the
// result; the other callers ignore it and still apply the keys they know, so one misspelt key does
// not hide faults further in.
bool SceneBuilder::checkKeys(const Json& json, std::initializer_list<std::string_view> allowed,
                             const FieldPlace& place) {
  bool ok = true;
  for (const auto& [key, value] : json.items()) {
    if (std::find(allowed.begin(), allowed.end(), key) == allowed.end()) {
      // Nested keys are written with dots: a stray "size" under the field "transform" is reported
      // as "transform.size", and at the top of an object just as "size".
      const std::string field = place.field.empty() ? key : place.field + "." + key;
      fields_.fail({place.object, field},
                   "unknown key" + suggestion(key, allowed) + "; this takes " + listOf(allowed));
      ok = false;
    }
  }
  return ok;
}

void SceneBuilder::build(const Json& document) {
  if (readLayerTable(document)) {
    buildObjects(document);
  }
}

bool SceneBuilder::readLayerTable(const Json& document) {
  if (!document.is_object()) {
    fields_.fail({}, "a scene data file holds one JSON object, not " + describeJson(document));
    return false;
  }
  checkKeys(document, {"layers", "ignoredCollisions", "objects"}, {});
  // Names must be read before the collision pairs, because a pair may give its layers by name and
  // readLayer looks them up in the table filled here.
  if (const Json* table = member(document, "layers")) {
    readLayers(*table);
  }
  if (const Json* pairs = member(document, "ignoredCollisions")) {
    readIgnoredCollisions(*pairs);
  }
  return true;
}

void SceneBuilder::buildObjects(const Json& document) {
  if (const Json* objects = member(document, "objects")) {
    if (!objects->is_array()) {
      fields_.fail({{}, "objects"}, "expects a list of objects, got " + describeJson(*objects));
    } else {
      for (std::size_t i = 0; i < objects->size(); ++i) {
        buildObject((*objects)[i], nullptr, {}, indexed("objects", i), 1);
      }
    }
  }
  // Binding waits until the list is built, so that a reference may point to an object further down
  // the file. The tree check comes after it, since a required reference still counts as unset
  // while it has no entity.
  fields_.bindReferences(scene_.roots());
  for (Object* root : scene_.roots()) {
    checkTree(*root, 1);
  }
}

void SceneBuilder::readLayers(const Json& table) {
  // Set before the table is looked at, so a file with a faulty "layers" entry still counts as
  // naming its own layers, and readLayer no longer turns to the names of the context.
  hasLayerNames_ = true;
  if (!table.is_object()) {
    fields_.fail({{}, "layers"},
                 "expects an object of layer names and numbers, as {\"Player\": 8}, got " +
                     describeJson(table));
    return;
  }
  for (const auto& [name, number] : table.items()) {
    const FieldPlace place{{}, "layers." + name};
    if (name.empty()) {
      fields_.fail(place, "a layer needs a name");
      continue;
    }
    // Tests the number at 64 bits before it is narrowed to int, so a huge value cannot wrap into
    // the valid range. A number written as 8.0 is refused too, because JSON parsing makes it a
    // float.
    if (!number.is_number_integer() || number.get<std::int64_t>() < 0 ||
        number.get<std::int64_t>() >= LayerTable::kCount) {
      fields_.fail(place, "expects a layer number from 0 to 31, got " + describeJson(number));
      continue;
    }
    const int layer = number.get<int>();
    const std::string& taken = layers_.name(layer);
    // One layer cannot take two names, with one exception: layer 0 may be renamed while it is
    // still called "Default". So {"Ground": 0} is accepted there, but a second name for layer 0
    // after that is a fault.
    if (!taken.empty() && taken != name && !(layer == 0 && taken == "Default")) {
      fields_.fail(place, "layer " + std::to_string(layer) + " is named \"" + taken + "\" already");
      continue;
    }
    // The opposite clash: a name that already stands for another layer. Without this, a lookup by
    // name could not tell which of the two layers is meant.
    if (const int other = layers_.find(name); other >= 0 && other != layer) {
      fields_.fail(place, "\"" + name + "\" names layer " + std::to_string(other) + " already");
      continue;
    }
    layers_.setName(layer, name);
  }
}

void SceneBuilder::readIgnoredCollisions(const Json& pairs) {
  hasCollisions_ = true;
  if (!pairs.is_array()) {
    fields_.fail(
        {{}, "ignoredCollisions"},
        "expects a list of layer pairs, as [[\"Bullet\", \"Bullet\"]], got " + describeJson(pairs));
    return;
  }
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    const FieldPlace place{{}, indexed("ignoredCollisions", i)};
    const Json& pair = pairs[i];
    if (!pair.is_array() || pair.size() != 2) {
      fields_.fail(place, "expects a pair of layers, got " + describeJson(pair));
      continue;
    }
    int a = 0;
    int b = 0;
    // Both layers must be readable before the table changes, and a fault in the first leaves the
    // second unread. The two may be the same layer, which stops objects of that layer from
    // colliding with each other.
    if (readLayer(pair[0], a, place) && readLayer(pair[1], b, place)) {
      layers_.setCollides(a, b, false);
    }
  }
}

// Accepts a number or a name and reports the fault itself, so callers only skip their own step on
// false. They must not use `layer` then, as a failed name lookup leaves a negative number in it.
bool SceneBuilder::readLayer(const Json& value, int& layer, const FieldPlace& place) {
  if (value.is_number_integer()) {
    const std::int64_t number = value.get<std::int64_t>();
    // The JSON library keeps signed and unsigned integers apart, and parsed numbers without a
    // minus sign are unsigned. Each kind is compared in its own type, so a value beyond the signed
    // range falls through to the fault instead of wrapping.
    if (number >= 0 && number < LayerTable::kCount && !value.is_number_unsigned()) {
      layer = static_cast<int>(number);
      return true;
    }
    if (value.is_number_unsigned() && value.get<std::uint64_t>() < LayerTable::kCount) {
      layer = static_cast<int>(value.get<std::uint64_t>());
      return true;
    }
  } else if (value.is_string()) {
    // The file's own names win as soon as it has a "layers" entry; the names of the context serve
    // only files without one. The two are not merged, so a file that names one layer must name
    // each layer it refers to by name.
    const LayerTable& names =
        hasLayerNames_ || context_.layerNames == nullptr ? layers_ : *context_.layerNames;
    const std::string& name = value.get_ref<const std::string&>();
    layer = names.find(name);
    if (layer >= 0) {
      return true;
    }
    std::vector<std::string_view> known;
    for (int i = 0; i < LayerTable::kCount; ++i) {
      if (!names.name(i).empty()) {
        known.push_back(names.name(i));
      }
    }
    fields_.fail(place, "no layer is named \"" + name + "\"" + suggestion(name, known));
    return false;
  }
  fields_.fail(place,
               "expects a layer number from 0 to 31 or a layer name, got " + describeJson(value));
  return false;
}

// Returns null when the object cannot be made, and its children are then not read either. Faults
// after the object exists are reported but leave it in place. `slot` is the position in the
// parent's list, used in messages until a name is known.
Object* SceneBuilder::buildObject(const Json& json, Object* parent, const std::string& parentPath,
                                  const std::string& slot, int depth) {
  if (!json.is_object()) {
    fields_.fail({parentPath, slot}, "expects an object, got " + describeJson(json));
    return nullptr;
  }
  // Bounds the recursion over nested "children", with roots at depth 1, so level 64 is built and
  // level 65 is refused. Objects inside prefabs are not counted here; checkTree measures the
  // finished tree for that.
  if (depth > kMaxDepth) {
    fields_.fail({parentPath, slot},
                 "objects nest deeper than " + std::to_string(kMaxDepth) + " levels");
    return nullptr;
  }
  const Json* prefabPath = member(json, "prefab");
  const Json* name = member(json, "name");
  std::string objectName;
  // A slash is refused in names because it separates the parts of an object path. An object
  // without a prefab must have a name; an instance may leave it out, but a name that is given must
  // be valid in both cases.
  if (name != nullptr && name->is_string() && !name->get_ref<const std::string&>().empty() &&
      name->get_ref<const std::string&>().find('/') == std::string::npos) {
    objectName = name->get<std::string>();
  } else if (name != nullptr || prefabPath == nullptr) {
    fields_.fail({parentPath, slot + ".name"},
                 name == nullptr ? "an object needs a name"
                                 : "expects a name (a text, not empty, without '/'), got " +
                                       describeJson(*name));
    return nullptr;
  }

  Object* object = nullptr;
  if (prefabPath != nullptr) {
    // Until the prefab is there, an unnamed instance goes by its place in the list.
    const FieldPlace here = objectName.empty() ? FieldPlace{parentPath, slot}
                                               : FieldPlace{join(parentPath, objectName), {}};
    checkKeys(json,
              {"prefab", "name", "tag", "layer", "active", "transform", "components", "children",
               "overrides"},
              here);
    const FieldPlace prefabPlace{here.object,
                                 here.field.empty() ? "prefab" : here.field + ".prefab"};
    if (!prefabPath->is_string()) {
      fields_.fail(prefabPlace, "expects the prefab's path, got " + describeJson(*prefabPath));
      return nullptr;
    }
    Object* original = fields_.prefab(prefabPath->get_ref<const std::string&>(), prefabPlace);
    // The whole prefab tree is counted, not just its root, because instantiating it adds all of
    // those objects to the scene at once.
    if (original == nullptr || !roomFor(treeSize(*original), here)) {
      return nullptr;
    }
    object = &scene_.instantiate(*original, parent);
    if (!objectName.empty()) {
      object->setName(objectName);
    }
  } else {
    checkKeys(json, {"name", "tag", "layer", "active", "transform", "components", "children"},
              {join(parentPath, objectName), {}});
    if (!roomFor(1, {join(parentPath, objectName), {}})) {
      return nullptr;
    }
    object = &scene_.createObject(objectName, parent);
  }
  // Asks the object for its name, because objectName is empty for an instance that gave none.
  // Faults from here on, and the paths of the children, build on this.
  const std::string path = join(parentPath, object->name());

  applyHeader(json, *object, path);
  if (const Json* components = member(json, "components")) {
    buildComponents(*components, *object, path);
  }
  if (const Json* children = member(json, "children")) {
    if (!children->is_array()) {
      fields_.fail({path, "children"}, "expects a list of objects, got " + describeJson(*children));
    } else {
      for (std::size_t i = 0; i < children->size(); ++i) {
        buildObject((*children)[i], object, path, indexed("children", i), depth + 1);
      }
    }
  }
  // Overrides come last so that they can reach children and components added by this entry as well
  // as those of the prefab. Without a prefab the key is not applied, and checkKeys has already
  // reported it as unknown.
  if (const Json* overrides = member(json, "overrides"); overrides != nullptr && prefabPath) {
    applyOverrides(*overrides, *object, path);
  }
  return object;
}

// Serves both new objects and overrides. A key that is missing or faulty leaves the present value
// alone, so an override that gives only "tag" keeps the layer, active state and transform of the
// prefab.
void SceneBuilder::applyHeader(const Json& json, Object& object, const std::string& path) {
  if (const Json* tag = member(json, "tag")) {
    if (tag->is_string()) {
      object.setTag(tag->get<std::string>());
    } else {
      fields_.fail({path, "tag"}, "expects a text, got " + describeJson(*tag));
    }
  }
  if (const Json* layer = member(json, "layer")) {
    int number = 0;
    if (readLayer(*layer, number, {path, "layer"})) {
      object.setLayer(number);
    }
  }
  if (const Json* active = member(json, "active")) {
    if (active->is_boolean()) {
      object.setActive(active->get<bool>());
    } else {
      fields_.fail({path, "active"}, "expects true or false, got " + describeJson(*active));
    }
  }
  if (const Json* transform = member(json, "transform")) {
    applyTransform(*transform, object, path);
  }
}

// Each part is set on its own, so {"position": [0, 2, 0]} in an override moves the object but
// keeps its rotation and scale. A fault in one part does not stop the others.
void SceneBuilder::applyTransform(const Json& json, Object& object, const std::string& path) {
  if (!json.is_object()) {
    fields_.fail({path, "transform"},
                 "expects an object with position, euler and scale, got " + describeJson(json));
    return;
  }
  checkKeys(json, {"position", "euler", "rotation", "scale"}, {path, "transform"});
  Transform& transform = object.transform();
  // Shared by position, euler and scale. That works because the value is only used right after a
  // successful read of all three floats, so nothing left over from an earlier part gets through.
  Vec3 v;
  if (const Json* position = member(json, "position")) {
    if (fields_.readFloats(*position, &v.x, 3, {path, "transform.position"})) {
      transform.setLocalPosition(v);
    }
  }
  const Json* euler = member(json, "euler");
  const Json* rotation = member(json, "rotation");
  // With both forms present neither is applied, as there is no telling which one is meant; the
  // scale is still read below.
  if (euler != nullptr && rotation != nullptr) {
    fields_.fail({path, "transform"}, "give the rotation as euler or as rotation, not both");
  } else if (euler != nullptr) {
    if (fields_.readFloats(*euler, &v.x, 3, {path, "transform.euler"})) {
      transform.setLocalRotation(eulerToQuat(v));
    }
  } else if (rotation != nullptr) {
    float q[4];
    if (fields_.readFloats(*rotation, q, 4, {path, "transform.rotation"})) {
      // The file lists x, y, z, w, while the constructor takes w first. So [0, 0, 0, 2] becomes w
      // = 2 with length 2, and dividing by the length stores w = 1, the identity rotation.
      const Quat quat(q[3], q[0], q[1], q[2]);
      const float length = glm::length(quat);
      // Written as "not greater" so that a NaN length fails as well, since comparisons with NaN
      // are false. The second test catches components so large that their length overflows to
      // infinity; dividing by either would spoil the rotation.
      if (!(length > 1e-6f) || !std::isfinite(length)) {
        fields_.fail({path, "transform.rotation"},
                     "expects a rotation quaternion [x, y, z, w] of non-zero length");
      } else {
        transform.setLocalRotation(quat / length);
      }
    }
  }
  if (const Json* scale = member(json, "scale")) {
    if (fields_.readFloats(*scale, &v.x, 3, {path, "transform.scale"})) {
      transform.setLocalScale(v);
    }
  }
}

// May return a type that cannot be created. buildComponents refuses such a type, but an override
// may use it to pick a component of a derived type.
const ComponentType* SceneBuilder::componentTypeNamed(const Json& name, const FieldPlace& place) {
  if (!name.is_string()) {
    fields_.fail(place, "expects a component type's name, got " + describeJson(name));
    return nullptr;
  }
  const std::string& text = name.get_ref<const std::string&>();
  const ComponentType* type = ComponentRegistry::global().find(text);
  if (type == nullptr) {
    std::vector<std::string_view> known;
    for (const ComponentType* t : ComponentRegistry::global().types()) {
      known.push_back(t->name);
    }
    fields_.fail(place, "unknown component type \"" + text + "\"" + suggestion(text, known));
  }
  return type;
}

void SceneBuilder::buildComponents(const Json& list, Object& object, const std::string& path) {
  if (!list.is_array()) {
    fields_.fail({path, "components"}, "expects a list of components, got " + describeJson(list));
    return;
  }
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string slot = indexed("components", i);
    const Json& entry = list[i];
    if (!entry.is_object()) {
      fields_.fail({path, slot},
                   "expects a component, as {\"type\": \"Name\", \"fields\": {}}, got " +
                       describeJson(entry));
      continue;
    }
    checkKeys(entry, {"type", "fields"}, {path, slot});
    const Json* typeName = member(entry, "type");
    if (typeName == nullptr) {
      fields_.fail({path, slot}, "a component needs its \"type\"");
      continue;
    }
    const ComponentType* type = componentTypeNamed(*typeName, {path, slot + ".type"});
    if (type == nullptr) {
      continue;
    }
    if (type->create == nullptr) {
      fields_.fail(
          {path, slot + ".type"},
          std::string(type->name) + " cannot be made from scene data; name one of its kinds");
      continue;
    }
    std::unique_ptr<Component> made = type->create();
    // The reference is taken before the move because `made` is null afterwards. Moving the pointer
    // hands over ownership but leaves the component at the same address.
    Component& component = *made;
    object.attach(std::move(made));
    if (const Json* fieldValues = member(entry, "fields")) {
      applyFields(*fieldValues, component, path);
    }
  }
}

// Sets only the fields that are named, so the others keep their default in a new component, or the
// prefab's value in an override. The fields are looked up in the component's actual type, so an
// override that picks it through a base type can still set fields of the derived one.
void SceneBuilder::applyFields(const Json& fieldValues, Component& component,
                               const std::string& path) {
  const ComponentType& type = component.type();
  if (!fieldValues.is_object()) {
    fields_.fail({path, std::string(type.name)},
                 "expects an object of field values, got " + describeJson(fieldValues));
    return;
  }
  for (const auto& [name, value] : fieldValues.items()) {
    const FieldDesc* field = type.field(name);
    if (field == nullptr) {
      std::vector<std::string_view> known;
      for (const FieldDesc& f : type.fields) {
        known.push_back(f.name);
      }
      fields_.fail(
          {path, std::string(type.name) + "." + name},
          std::string(type.name) + " has no field \"" + name + "\"" + suggestion(name, known));
      continue;
    }
    fields_.setField(component, *field, value, path);
  }
}

// Applies the entries in list order, so a later one wins where two set the same thing. A faulty
// entry is skipped and the rest still run, but parts of it applied before the fault was found stay
// applied.
void SceneBuilder::applyOverrides(const Json& list, Object& instance, const std::string& path) {
  if (!list.is_array()) {
    fields_.fail({path, "overrides"}, "expects a list of overrides, got " + describeJson(list));
    return;
  }
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string slot = indexed("overrides", i);
    const Json& entry = list[i];
    if (!entry.is_object()) {
      fields_.fail({path, slot}, "expects an override, got " + describeJson(entry));
      continue;
    }
    // Stricter than elsewhere: an unknown key drops the whole entry, and nothing of it reaches the
    // instance.
    if (!checkKeys(
            entry,
            {"object", "component", "index", "fields", "tag", "layer", "active", "transform"},
            {path, slot})) {
      continue;
    }
    Object* target = &instance;
    std::string targetPath = path;
    if (const Json* inside = member(entry, "object")) {
      if (!inside->is_string()) {
        fields_.fail({path, slot + ".object"},
                     "expects a path inside the prefab, got " + describeJson(*inside));
        continue;
      }
      const std::string& relative = inside->get_ref<const std::string&>();
      if (!relative.empty()) {
        // The search starts at the children, so the path leaves out the instance's own name:
        // "Body/Lamp", not "Car/Body/Lamp". An empty or missing path means the instance itself.
        PathLookup lookup = findByPath(instance.children(), relative);
        if (lookup.object == nullptr) {
          fields_.fail({path, slot + ".object"}, "inside the prefab, " + lookup.error);
          continue;
        }
        target = lookup.object;
        targetPath = join(path, relative);
      }
    }
    // Runs before the component is looked up, so tag, layer, active and transform take effect even
    // when the component part of the entry fails, and an entry may consist of these alone.
    applyHeader(entry, *target, targetPath);

    const Json* componentName = member(entry, "component");
    const Json* fieldValues = member(entry, "fields");
    if (componentName == nullptr) {
      if (fieldValues != nullptr || member(entry, "index") != nullptr) {
        fields_.fail({targetPath, slot},
                     "fields of an override need the \"component\" they belong to");
      }
      continue;
    }
    const ComponentType* type =
        componentTypeNamed(*componentName, {targetPath, slot + ".component"});
    if (type == nullptr) {
      continue;
    }
    std::size_t index = 0;
    if (const Json* number = member(entry, "index")) {
      if (!number->is_number_integer() || number->get<std::int64_t>() < 0) {
        fields_.fail({targetPath, slot + ".index"},
                     "expects a whole number from 0, got " + describeJson(*number));
        continue;
      }
      index = number->get<std::size_t>();
    }
    Component* chosen = nullptr;
    std::size_t seen = 0;
    // `seen` grows only for components that match the type, so `index` counts among those and not
    // among all components. With a collider, a light and a second collider, index 1 for the
    // collider type picks the third component. The loop runs on after the match so that `seen`
    // ends as the full count for the message below.
    for (const auto& component : target->components()) {
      if (component->type().isA(*type) && seen++ == index) {
        chosen = component.get();
      }
    }
    if (chosen == nullptr) {
      fields_.fail({targetPath, slot + ".component"},
                   "the object has " + std::to_string(seen) + " " + std::string(type->name) +
                       (seen == 0 ? "" : ", so index " + std::to_string(index) + " names none"));
      continue;
    }
    if (fieldValues != nullptr) {
      applyFields(*fieldValues, *chosen, targetPath);
    }
  }
}

// Looks at the direct parent only, not further up, and accepts a component of the wanted type or
// of one derived from it.
void SceneBuilder::checkParentHas(const Object& object, const ComponentType& type,
                                  const FieldDesc& field) {
  const ComponentType& wanted = field.type->targetType();
  const Object* parent = object.parent();
  if (parent == nullptr) {
    return;  // the root of a template: each instance of it is checked where it is placed
  }
  for (const auto& component : parent->components()) {
    if (component->type().isA(wanted)) {
      return;
    }
  }
  fields_.fail({pathOf(object), std::string(type.name) + "." + field.name},
               "expects the parent object to carry a " + std::string(wanted.name));
}

// Works on the built scene rather than the JSON, so objects that came from prefabs are held to the
// same rules. Past the depth limit it reports once for that branch and does not go further down,
// which leaves the components there unchecked.
void SceneBuilder::checkTree(const Object& object, int depth) {
  if (depth > kMaxDepth) {
    fields_.fail({pathOf(object), {}}, "objects nest deeper than " + std::to_string(kMaxDepth) +
                                           " levels, with the prefabs in them");
    return;
  }
  for (const auto& component : object.components()) {
    const ComponentType& type = component->type();
    for (const FieldDesc& field : type.fields) {
      if (field.fromParent && field.type->targetType != nullptr) {
        checkParentHas(object, type, field);
      }
      if (!field.required) {
        continue;
      }
      const void* value = field.in(*component);
      const ValueType& valueType = *field.type;
      // Decides what "not set" means for each kind: a reference without an entity, an action that
      // lacks its entity or is not set, or an asset that is null. Values of other kinds, such as
      // numbers, count as set whatever they hold. The casts are there because the accessors take a
      // mutable pointer; nothing is written.
      const auto unset = [](const ValueType& t, const void* v) {
        if (t.ref != nullptr) {
          if (t.ref(const_cast<void*>(v))->entity() == nullptr) {
            return true;
          }
          return t.kind == ValueKind::Action && !static_cast<const Action*>(v)->isSet();
        }
        return t.kind == ValueKind::Asset && t.getAsset(v) == nullptr;
      };
      const std::string where = std::string(type.name) + "." + field.name;
      // A required list must have at least one element, and each element must be set as well. For
      // a list of three references whose second is empty, the fault names "[1]".
      if (valueType.kind == ValueKind::List) {
        const std::size_t size = valueType.size(value);
        if (size == 0) {
          fields_.fail({pathOf(object), where}, "must not be empty");
        }
        for (std::size_t i = 0; i < size; ++i) {
          if (unset(*valueType.element, valueType.at(const_cast<void*>(value), i))) {
            fields_.fail({pathOf(object), where + "[" + std::to_string(i) + "]"}, "must be set");
          }
        }
      } else if (unset(valueType, value)) {
        fields_.fail({pathOf(object), where}, "must be set");
      }
    }
    if (type.check) {
      // Adapts the type's own check to the shared report: the check only names a field, and this
      // adds the object's path and the type name in front. It lives on the stack, so a check must
      // not keep it after returning.
      struct Faults final : DataCheck {
        FieldReader* reader;
        std::string path;
        std::string_view typeName;
        void fail(std::string_view field, std::string message) override {
          reader->fail({path, std::string(typeName) + "." + std::string(field)},
                       std::move(message));
        }
      } faults;
      faults.reader = &fields_;
      faults.path = pathOf(object);
      faults.typeName = type.name;
      type.check(*component, faults);
    }
  }
  for (const Object* child : object.children()) {
    checkTree(*child, depth + 1);
  }
}

}  // namespace platform
