/*
 * Reads JSON values into component fields, guided by each field's ValueType, and collects faults
 * in a LoadReport instead of stopping at the first. The work has two passes. setField writes plain
 * values and assets at once but only queues references in pending_; bindReferences later finds
 * their targets among the given roots or prefabs and connects them. The queue holds pointers to
 * the JSON values and field descriptions, so both must stay alive and in place until
 * bindReferences has run.
 */
#include "platform/data/FieldReader.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Object.h"
#include "platform/data/AssetLibrary.h"
#include "platform/data/JsonText.h"
#include "platform/data/ObjectPath.h"
#include "platform/data/Resources.h"
#include "platform/data/Suggest.h"

namespace platform {

namespace {

using Json = nlohmann::json;

// Null means the key is absent; a key whose value is JSON null still gives a pointer.
const Json* member(const Json& object, const char* key) {
  const auto it = object.find(key);
  return it != object.end() ? &*it : nullptr;
}

// Takes "#rrggbb" or "#rrggbbaa" and writes `color` only on success. "#ff8000" gives the bytes
// 255, 128 and 0, so the channels are 1, about 0.502 and 0, and alpha keeps its preset 1.
bool readHexColor(std::string_view text, Vec4& color) {
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') {
    return false;
  }
  float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  // `i` steps over pairs of digits, with the '#' shifting each pair by one: for `i` = 2 the digits
  // are at 3 and 4 and fill channel 1.
  for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
    int byte = 0;
    for (std::size_t j = 1; j <= 2; ++j) {
      const char c = text[i + j];
      const int digit = c >= '0' && c <= '9'   ? c - '0'
                        : c >= 'a' && c <= 'f' ? c - 'a' + 10
                        : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                               : -1;
      if (digit < 0) {
        return false;
      }
      byte = byte * 16 + digit;
    }
    channels[i / 2] = static_cast<float>(byte) / 255.0f;
  }
  color = Vec4(channels[0], channels[1], channels[2], channels[3]);
  return true;
}

std::vector<std::string_view> operationNames(const ComponentType& type) {
  std::vector<std::string_view> names;
  for (const OperationDesc& operation : type.operations) {
    names.push_back(operation.name);
  }
  return names;
}

}  // namespace

FieldReader::FieldReader(std::string_view file, const DataContext& context, LoadReport& report)
    : file_(file), context_(context), report_(report) {}

// Only records the fault; the caller has to leave the value alone and return.
void FieldReader::fail(const FieldPlace& place, std::string message) {
  DataError error;
  error.file = file_;
  error.object = place.object;
  error.field = place.field;
  error.message = std::move(message);
  report_.add(std::move(error));
}

std::string FieldReader::describeType(const ValueType& type) {
  switch (type.kind) {
    case ValueKind::Int:
      return "an int";
    case ValueKind::Vector2:
      return "a vec2 ([x, y])";
    case ValueKind::Vector3:
      return "a vec3 ([x, y, z])";
    case ValueKind::Color:
      return "a color ([r, g, b], [r, g, b, a] or \"#rrggbb\")";
    case ValueKind::ObjectRef:
      return "an object ({\"ref\": \"path\"}, {\"prefab\": \"path\"} or null)";
    case ValueKind::ComponentRef:
      return "a " + std::string(type.name) + " ({\"ref\": \"path\"} or null)";
    case ValueKind::Asset:
      return "a " + std::string(type.assetKind) + " (its path, or null)";
    case ValueKind::Action:
      return "an action ({\"ref\": \"path\", \"operation\": \"name\"} or null)";
    case ValueKind::List:
      return "a list of " + std::string(type.element->name);
    case ValueKind::Record:
      return "a record ({\"field\": value, ...})";
    // The remaining kinds are named by their type alone.
    default:
      return "a " + std::string(type.name);
  }
}

// The result is false in every case, so that a check can report and return in one statement.
bool FieldReader::wrongType(const ValueType& type, const Json& value, const FieldPlace& place) {
  fail(place, "expects " + describeType(type) + ", got " + describeJson(value));
  return false;
}

bool FieldReader::readFloat(const Json& value, float& out, const FieldPlace& place,
                            const std::string& what) {
  // The range is tested as a double, before narrowing: 1e39 is a finite double but lies beyond the
  // largest float, about 3.4e38, and converting it would be undefined.
  const double d = value.is_number() ? value.get<double>() : 0.0;
  if (!value.is_number() || !std::isfinite(d) ||
      std::abs(d) > static_cast<double>(std::numeric_limits<float>::max())) {
    fail(place, what + " expects a number that fits a float, got " + describeJson(value));
    return false;
  }
  out = static_cast<float>(d);
  return true;
}

// Items are written to `out` as they are read, so a bad third item leaves the first two changed.
// Callers therefore read into a local value and copy it to the field only on success.
bool FieldReader::readFloats(const Json& value, float* out, std::size_t count,
                             const FieldPlace& place) {
  if (!value.is_array() || value.size() != count) {
    fail(place,
         "expects a list of " + std::to_string(count) + " numbers, got " + describeJson(value));
    return false;
  }
  for (std::size_t i = 0; i < count; ++i) {
    if (!readFloat(value[i], out[i], place, "item " + std::to_string(i))) {
      return false;
    }
  }
  return true;
}

Object* FieldReader::prefab(std::string_view path, const FieldPlace& place) {
  if (context_.resources == nullptr) {
    fail(place, "prefabs cannot be loaded here, so \"" + std::string(path) + "\" names none");
    return nullptr;
  }
  TemplateLoad loaded = context_.resources->load(path);
  if (loaded.object == nullptr) {
    // Once a file: a prefab used a thousand times would say it a thousand times.
    if (!brokenPrefabs_.insert(std::string(path)).second) {
      return nullptr;
    }
    const std::string why = loaded.report.ok() ? std::string("it cannot be loaded")
                                               : loaded.report.errors.front().text();
    fail(place, "the prefab \"" + std::string(path) + "\" cannot be used: " + why);
    // The message above already quotes the first error, so the prefab's full report is added only
    // when it holds more than that one.
    if (loaded.report.errors.size() > 1) {
      report_.add(loaded.report);
    }
    return nullptr;
  }
  return loaded.object;
}

void FieldReader::setField(Component& component, const FieldDesc& field, const Json& value,
                           const std::string& objectPath) {
  // A field set again (an override) drops the references its earlier value left.
  const Ref<Component> owner(&component);
  // Matching on owner and field drops the references nested in its lists and records too. Left in
  // the queue, they would be bound over the new value later.
  std::erase_if(pending_, [&](const Pending& p) { return p.owner == owner && p.field == &field; });
  Pending slot;
  slot.owner = owner;
  slot.field = &field;
  const FieldPlace place{objectPath, std::string(component.type().name) + "." + field.name};
  read(*field.type, value, field.in(component), place, slot);
}

// Writes `value` to `address`, which must point to an object of the type that `type` describes. A
// value of the wrong shape is reported and the target keeps what it had. Records and lists
// recurse, and slot.steps holds the path from the field down to the current value: item 2 of a
// list of records, in the record's second field, is the steps 2, 1.
void FieldReader::read(const ValueType& type, const Json& value, void* address,
                       const FieldPlace& place, Pending& slot) {
  switch (type.kind) {
    case ValueKind::Bool:
      if (!value.is_boolean()) {
        wrongType(type, value, place);
        return;
      }
      *static_cast<bool*>(address) = value.get<bool>();
      return;
    case ValueKind::Int: {
      // Unsigned numbers also count as integers in this JSON library, so they are told apart
      // first: a huge unsigned value read as a signed 64-bit one could turn negative and seem to
      // fit. 2147483647 passes, 2147483648 is reported as outside 32 bits, and 1.5 as the wrong
      // type.
      const bool fits =
          (value.is_number_unsigned() &&
           value.get<std::uint64_t>() <=
               static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) ||
          (value.is_number_integer() && !value.is_number_unsigned() &&
           value.get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
           value.get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max());
      if (!fits) {
        if (value.is_number_integer()) {
          fail(place, "expects an int, got " + describeJson(value) + ", outside 32 bits");
        } else {
          wrongType(type, value, place);
        }
        return;
      }
      *static_cast<std::int32_t*>(address) = static_cast<std::int32_t>(value.get<std::int64_t>());
      return;
    }
    case ValueKind::Float: {
      float number = 0.0f;
      // Tested here so that the message names the field's type; readFloat is then left to refuse
      // numbers out of range.
      if (!value.is_number()) {
        wrongType(type, value, place);
        return;
      }
      if (readFloat(value, number, place, "it")) {
        *static_cast<float*>(address) = number;
      }
      return;
    }
    case ValueKind::String:
      if (!value.is_string()) {
        wrongType(type, value, place);
        return;
      }
      *static_cast<std::string*>(address) = value.get<std::string>();
      return;
    case ValueKind::Vector2: {
      Vec2 v;
      if (readFloats(value, &v.x, 2, place)) {
        *static_cast<Vec2*>(address) = v;
      }
      return;
    }
    case ValueKind::Vector3: {
      Vec3 v;
      if (readFloats(value, &v.x, 3, place)) {
        *static_cast<Vec3*>(address) = v;
      }
      return;
    }
    case ValueKind::Color: {
      // Alpha starts at 1 and stays so when only three channels are given.
      Vec4 color(1.0f);
      if (value.is_string()) {
        if (!readHexColor(value.get_ref<const std::string&>(), color)) {
          wrongType(type, value, place);
          return;
        }
      } else if (value.is_array() && value.size() == 3) {
        if (!readFloats(value, &color.x, 3, place)) {
          return;
        }
      } else if (!readFloats(value, &color.x, 4, place)) {
        return;
      }
      *static_cast<Vec4*>(address) = color;
      return;
    }
    case ValueKind::ObjectRef:
    case ValueKind::ComponentRef:
    case ValueKind::Action:
      // Null needs no lookup, so it clears the reference at once. An action loses its operation
      // name as well, so that no name remains without a target.
      if (value.is_null()) {
        type.ref(address)->reset();
        if (type.kind == ValueKind::Action) {
          static_cast<Action*>(address)->operation.clear();
        }
        return;
      }
      // Only the shape is checked now. The queued copy of the slot keeps the steps taken so far,
      // and bind finds the target once the roots are known.
      if (checkReferenceShape(type, value, place)) {
        slot.value = &value;
        slot.place = place;
        pending_.push_back(slot);
      }
      return;
    case ValueKind::Asset: {
      if (value.is_null()) {
        type.setAsset(address, nullptr);
        return;
      }
      if (!value.is_string()) {
        wrongType(type, value, place);
        return;
      }
      const std::string& path = value.get_ref<const std::string&>();
      if (context_.assets == nullptr) {
        fail(place, "assets cannot be loaded here, so the " + std::string(type.assetKind) + " \"" +
                        path + "\" is not found");
        return;
      }
      // The library returns the same asset for each use of a path, so fields naming it share one
      // object.
      AssetLibrary::Result asset = context_.assets->get(type.assetKind, path);
      if (asset.asset == nullptr) {
        fail(place, asset.error);
        return;
      }
      if (!type.setAsset(address, asset.asset)) {
        fail(place, "\"" + path + "\" is a " + std::string(asset.asset->assetKind()) +
                        " that does not fit a " + std::string(type.assetKind) + " field");
      }
      return;
    }
    case ValueKind::Record: {
      if (!value.is_object()) {
        wrongType(type, value, place);
        return;
      }
      // Fields the JSON does not mention keep their values, and an unknown name is reported
      // without stopping the others.
      const std::vector<RecordField>& fields = *type.recordFields;
      for (const auto& entry : value.items()) {
        const std::string& name = entry.key();
        const Json& item = entry.value();
        const auto it = std::find_if(fields.begin(), fields.end(),
                                     [&name](const RecordField& f) { return f.name == name; });
        const FieldPlace inner{place.object, place.field + "." + name};
        if (it == fields.end()) {
          std::vector<std::string_view> known;
          for (const RecordField& f : fields) {
            known.push_back(f.name);
          }
          fail(inner, "no such field here" + suggestion(name, known));
          continue;
        }
        // The step is the field's position in recordFields, which is how bind finds it again. It
        // is popped after the read so that the next field starts from the same path.
        slot.steps.push_back(static_cast<std::size_t>(it - fields.begin()));
        read(*it->type, item, it->address(address), inner, slot);
        slot.steps.pop_back();
      }
      return;
    }
    case ValueKind::List: {
      if (!value.is_array()) {
        wrongType(type, value, place);
        return;
      }
      // The list takes its final size before any item is read, so item addresses hold still during
      // the loop. An item that fails to read keeps its place, with whatever value resize left
      // there.
      type.resize(address, value.size());
      for (std::size_t i = 0; i < value.size(); ++i) {
        slot.steps.push_back(i);
        const FieldPlace item{place.object, place.field + "[" + std::to_string(i) + "]"};
        read(*type.element, value[i], type.at(address, i), item, slot);
        slot.steps.pop_back();
      }
      return;
    }
  }
}

// Checks keys and value types before a reference is queued. bind relies on this: it reads "ref",
// "prefab", "component", "index" and "operation" without testing their types again.
bool FieldReader::checkReferenceShape(const ValueType& type, const Json& value,
                                      const FieldPlace& place) {
  if (!value.is_object()) {
    return wrongType(type, value, place);
  }
  const bool isAction = type.kind == ValueKind::Action;
  for (const auto& [key, item] : value.items()) {
    const bool known = key == "ref" || key == "prefab" || key == "index" ||
                       (key == "component" && type.kind != ValueKind::ObjectRef) ||
                       (key == "operation" && isAction);
    if (!known) {
      fail(place, "a reference of " + describeType(type) + " takes no key \"" + key + "\"");
      return false;
    }
    // Both number forms are accepted because a whole number from 0 may be stored as signed or
    // unsigned.
    if (key == "index" ? !(item.is_number_unsigned() ||
                           (item.is_number_integer() && item.get<std::int64_t>() >= 0))
                       : !item.is_string()) {
      fail(place, "the key \"" + key + "\" of a reference expects " +
                      (key == "index" ? "a whole number from 0" : "a text") + ", got " +
                      describeJson(item));
      return false;
    }
  }
  // The two tests are equal when both keys are present or both are absent, and either case is
  // refused.
  if ((member(value, "ref") != nullptr) == (member(value, "prefab") != nullptr)) {
    fail(place,
         "a reference names an object with either \"ref\" (a path in this file) or "
         "\"prefab\" (a prefab's path)");
    return false;
  }
  if (isAction && member(value, "operation") == nullptr) {
    fail(place, "an action needs the \"operation\" to call");
    return false;
  }
  return true;
}

// Call it once the objects that the references name are in place under `roots`. A reference that
// cannot be bound is reported and the rest go on; clearing the queue also lets go of the pointers
// into the JSON.
void FieldReader::bindReferences(std::span<Object* const> roots) {
  for (const Pending& pending : pending_) {
    bind(pending, roots);
  }
  pending_.clear();
}

void FieldReader::bind(const Pending& pending, std::span<Object* const> roots) {
  Component* owner = pending.owner.get();
  // The component was destroyed after its field was read, so there is nothing left to bind.
  if (owner == nullptr) {
    return;
  }
  const ValueType* type = pending.field->type;
  void* address = pending.field->in(*owner);
  // The address is worked out afresh from the component, as a list may have moved its items since
  // the value was read. `type` moves down together with `address`: steps 2, 1 pick item 2 of a
  // list, then field 1 of that record.
  for (std::size_t step : pending.steps) {
    if (type->kind == ValueKind::Record) {
      const RecordField& field = (*type->recordFields)[step];
      address = field.address(address);
      type = field.type;
      continue;
    }
    if (step >= type->size(address)) {
      return;  // the list was set again, shorter, by a later override
    }
    address = type->at(address, step);
    type = type->element;
  }
  const Json& value = *pending.value;
  const FieldPlace& place = pending.place;

  Object* target = nullptr;
  // checkReferenceShape let exactly one of the two keys through, so without "ref" there is a
  // "prefab".
  if (const Json* path = member(value, "ref")) {
    PathLookup lookup = findByPath(roots, path->get_ref<const std::string&>());
    if (lookup.object == nullptr) {
      fail(place, lookup.error);
      return;
    }
    target = lookup.object;
  } else if ((target = prefab(value["prefab"].get_ref<const std::string&>(), place)) == nullptr) {
    return;
  }
  // Without an "index" the first fitting component is taken.
  const std::size_t index = value.contains("index") ? value["index"].get<std::size_t>() : 0;
  if (type->kind == ValueKind::ObjectRef) {
    if (index != 0) {
      fail(place, "\"index\" picks among components; an object reference takes none");
      return;
    }
    type->ref(address)->rebind(target);
    return;
  }

  // A component of the target: of the named type if given, one the field takes,
  // and for an action one that has the operation.
  const ComponentType* named = nullptr;
  if (const Json* componentName = member(value, "component")) {
    const std::string& name = componentName->get_ref<const std::string&>();
    named = ComponentRegistry::global().find(name);
    if (named == nullptr) {
      std::vector<std::string_view> known;
      for (const ComponentType* t : ComponentRegistry::global().types()) {
        known.push_back(t->name);
      }
      fail(place, "unknown component type \"" + name + "\"" + suggestion(name, known));
      return;
    }
    // The named type may be derived from the field's type or be a base of it. A base is let
    // through because each component must still pass `accepts` below; only unrelated types are
    // refused here.
    if (type->targetType != nullptr && !named->isA(type->targetType()) &&
        !type->targetType().isA(*named)) {
      fail(place, "the field takes a " + std::string(type->targetType().name) + ", and a " +
                      std::string(named->name) + " is none");
      return;
    }
  }
  // Empty for a component reference, which switches off the operation test in the loop.
  const std::string operation =
      type->kind == ValueKind::Action ? value["operation"].get<std::string>() : std::string();
  std::size_t seen = 0;
  Component* chosen = nullptr;
  for (const auto& component : target->components()) {
    // When a type is named, a component lacking the operation still fits, so that the check
    // further down can report the missing operation and suggest others.
    const bool fits = (named == nullptr || component->type().isA(*named)) &&
                      type->accepts(component.get()) &&
                      (operation.empty() || named != nullptr ||
                       component->type().operation(operation) != nullptr);
    // `seen` counts fitting components only: with index 1 and three that fit, the second is
    // chosen. The loop runs to the end because the message below needs the full count.
    if (fits && seen++ == index) {
      chosen = component.get();
    }
  }
  // None fitting and too few fitting read differently: with two that fit and index 5, the message
  // gives the count and says that index 5 names none.
  if (chosen == nullptr) {
    const std::string what = named != nullptr ? std::string(named->name)
                             : type->kind == ValueKind::ComponentRef
                                 ? std::string(type->name)
                                 : "component with the operation \"" + operation + "\"";
    fail(place, "\"" + pathOf(*target) + "\" has " +
                    (seen == 0 ? "no " + what
                               : std::to_string(seen) + " " + what + ", so index " +
                                     std::to_string(index) + " names none"));
    return;
  }
  if (type->kind == ValueKind::Action) {
    // Still needed after the loop, which skips the operation test when a type was named.
    if (chosen->type().operation(operation) == nullptr) {
      fail(place, std::string(chosen->type().name) + " has no operation \"" + operation + "\"" +
                      suggestion(operation, operationNames(chosen->type())));
      return;
    }
    static_cast<Action*>(address)->operation = operation;
  }
  // Reached only when each check has passed, so a failed binding leaves both the reference and the
  // action's operation as they were.
  type->ref(address)->rebind(chosen);
}

}  // namespace platform
