#pragma once

// The one description of a component's scene-data fields and public operations.
// It serves loading from scene data, copying with remapped references, dumping
// state for tests and tools, and buttons that call a behaviour's operation.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"

namespace platform {

class ComponentType;
template <class T>
const ComponentType& componentType();

enum class ValueKind {
  Bool,
  Int,
  Float,
  String,
  Vector2,
  Vector3,
  Color,         ///< Vec4, red green blue alpha in 0..1
  ObjectRef,     ///< Ref<Object>
  ComponentRef,  ///< Ref<T> for a component type T
  Asset,         ///< AssetRef<T> for an asset type T
  Action,        ///< a behaviour and the name of one of its operations
  List,          ///< std::vector of any of the above
  Record,        ///< a plain struct with described fields of its own
};

struct ValueType;

/// A pointer to a member of some class, kept as plain bytes beside the one
/// function that knows the class and reads it back. Descriptions hold hundreds
/// of these: as plain data they are copied without a call, and each kind of
/// member costs the program one small function instead of a std::function's
/// set of them.
class MemberPointer {
 public:
  template <class M>
  requires std::is_member_pointer_v<M>
  static MemberPointer of(M member) noexcept {
    static_assert(sizeof(M) <= sizeof(Bytes) && std::is_trivially_copyable_v<M>);
    MemberPointer stored;
    std::memcpy(stored.bytes_.data(), &member, sizeof(M));
    return stored;
  }

  template <class M>
  [[nodiscard]] M as() const noexcept {
    M member{};
    std::memcpy(&member, bytes_.data(), sizeof(M));
    return member;
  }

 private:
  using Bytes = std::array<unsigned char, 4 * sizeof(void*)>;
  alignas(void*) Bytes bytes_{};
};

/// One field of a record (a plain struct stored in a component field).
struct RecordField {
  std::string name;
  const ValueType* type = nullptr;
  MemberPointer member;
  void* (*resolve)(void* record, MemberPointer member) = nullptr;

  /// From the record to the field.
  [[nodiscard]] void* address(void* record) const { return resolve(record, member); }
};

/// What a value of a field is and how to handle it without knowing its C++ type.
struct ValueType {
  ValueKind kind = ValueKind::Bool;
  std::string_view name;  ///< as messages write it: "int", "object", "list of float"
  void (*copy)(void* destination, const void* source) = nullptr;

  // ObjectRef and ComponentRef (and an Action's target).
  RefBase* (*ref)(void* value) = nullptr;
  bool (*accepts)(const SceneEntity* entity) = nullptr;
  const ComponentType& (*targetType)() = nullptr;  ///< ComponentRef only

  // Asset.
  std::string_view assetKind;
  std::shared_ptr<Asset> (*getAsset)(const void* value) = nullptr;
  bool (*setAsset)(void* value, const std::shared_ptr<Asset>& asset) = nullptr;

  // List.
  const ValueType* element = nullptr;
  std::size_t (*size)(const void* list) = nullptr;
  void (*resize)(void* list, std::size_t size) = nullptr;
  void* (*at)(void* list, std::size_t index) = nullptr;

  // Record.
  const std::vector<RecordField>* recordFields = nullptr;
};

/// A click or other callback bound in scene data: which behaviour, which operation.
struct Action {
  Ref<Component> target;
  std::string operation;

  /// Calls the operation; false when the target is gone or has no such operation.
  bool invoke() const;
  [[nodiscard]] bool isSet() const noexcept { return !operation.empty(); }
};

template <class T>
struct ValueTraits;

template <class T>
[[nodiscard]] const ValueType& valueType() {
  static const ValueType type = ValueTraits<T>::make();
  return type;
}

namespace detail {
template <class T>
void copyValue(void* destination, const void* source) {
  *static_cast<T*>(destination) = *static_cast<const T*>(source);
}
template <class T>
ValueType plainValue(ValueKind kind, std::string_view name) {
  ValueType type;
  type.kind = kind;
  type.name = name;
  type.copy = &copyValue<T>;
  return type;
}
}  // namespace detail

template <>
struct ValueTraits<bool> {
  static ValueType make() { return detail::plainValue<bool>(ValueKind::Bool, "bool"); }
};
template <>
struct ValueTraits<std::int32_t> {
  static ValueType make() { return detail::plainValue<std::int32_t>(ValueKind::Int, "int"); }
};
/// An enumeration over a 32-bit integer reads and writes as its number.
template <class E>
concept Int32Enum = std::is_enum_v<E> && std::is_same_v<std::underlying_type_t<E>, std::int32_t>;
template <Int32Enum E>
struct ValueTraits<E> {
  static ValueType make() { return detail::plainValue<E>(ValueKind::Int, "int"); }
};
template <>
struct ValueTraits<float> {
  static ValueType make() { return detail::plainValue<float>(ValueKind::Float, "float"); }
};
template <>
struct ValueTraits<std::string> {
  static ValueType make() { return detail::plainValue<std::string>(ValueKind::String, "string"); }
};
template <>
struct ValueTraits<Vec2> {
  static ValueType make() { return detail::plainValue<Vec2>(ValueKind::Vector2, "vec2"); }
};
template <>
struct ValueTraits<Vec3> {
  static ValueType make() { return detail::plainValue<Vec3>(ValueKind::Vector3, "vec3"); }
};
template <>
struct ValueTraits<Vec4> {
  static ValueType make() { return detail::plainValue<Vec4>(ValueKind::Color, "color"); }
};

template <class T>
struct ValueTraits<Ref<T>> {
  static ValueType make() {
    constexpr bool isObject = std::is_same_v<T, Object>;
    ValueType type;
    if constexpr (isObject) {
      type = detail::plainValue<Ref<T>>(ValueKind::ObjectRef, "object");
    } else {
      type = detail::plainValue<Ref<T>>(ValueKind::ComponentRef, T::typeName());
    }
    type.ref = [](void* value) -> RefBase* { return static_cast<Ref<T>*>(value); };
    type.accepts = [](const SceneEntity* entity) {
      return entity == nullptr || dynamic_cast<const T*>(entity) != nullptr;
    };
    if constexpr (!isObject) {
      type.targetType = &componentType<T>;
    }
    return type;
  }
};

template <class T>
struct ValueTraits<std::shared_ptr<T>> {
  static ValueType make() {
    ValueType type = detail::plainValue<std::shared_ptr<T>>(ValueKind::Asset, T::kAssetKind);
    type.assetKind = T::kAssetKind;
    type.getAsset = [](const void* value) -> std::shared_ptr<Asset> {
      return *static_cast<const std::shared_ptr<T>*>(value);
    };
    type.setAsset = [](void* value, const std::shared_ptr<Asset>& asset) {
      auto typed = std::dynamic_pointer_cast<T>(asset);
      if (asset != nullptr && typed == nullptr) {
        return false;
      }
      *static_cast<std::shared_ptr<T>*>(value) = std::move(typed);
      return true;
    };
    return type;
  }
};

template <>
struct ValueTraits<Action> {
  static ValueType make() {
    ValueType type = detail::plainValue<Action>(ValueKind::Action, "action");
    type.ref = [](void* value) -> RefBase* { return &static_cast<Action*>(value)->target; };
    type.accepts = [](const SceneEntity* entity) {
      return entity == nullptr || dynamic_cast<const Component*>(entity) != nullptr;
    };
    return type;
  }
};

template <class E>
struct ValueTraits<std::vector<E>> {
  static ValueType make() {
    ValueType type = detail::plainValue<std::vector<E>>(ValueKind::List, "list");
    type.element = &valueType<E>();
    type.size = [](const void* list) { return static_cast<const std::vector<E>*>(list)->size(); };
    type.resize = [](void* list, std::size_t size) {
      static_cast<std::vector<E>*>(list)->resize(size);
    };
    type.at = [](void* list, std::size_t index) -> void* {
      return &(*static_cast<std::vector<E>*>(list))[index];
    };
    return type;
  }
};

/// Handed to a record's `describeRecord` to list its fields:
/// `struct PoolEntry { int amount; static void describeRecord(RecordBuilder<PoolEntry>& r)
/// { r.field("amount", &PoolEntry::amount); } };`
template <class T>
class RecordBuilder {
 public:
  explicit RecordBuilder(std::vector<RecordField>& fields) : fields_(fields) {}

  template <class V>
  RecordBuilder& field(std::string name, V T::*member) {
    fields_.push_back({std::move(name), &valueType<V>(), MemberPointer::of(member),
                       [](void* record, MemberPointer stored) -> void* {
                         return &(static_cast<T*>(record)->*stored.as<V T::*>());
                       }});
    return *this;
  }

 private:
  std::vector<RecordField>& fields_;
};

template <class T>
concept DescribedRecord = requires(RecordBuilder<T>& builder) {
  T::describeRecord(builder);
};

template <DescribedRecord T>
struct ValueTraits<T> {
  static ValueType make() {
    static const std::vector<RecordField> fields = [] {
      std::vector<RecordField> list;
      RecordBuilder<T> builder(list);
      T::describeRecord(builder);
      return list;
    }();
    ValueType type = detail::plainValue<T>(ValueKind::Record, "record");
    type.recordFields = &fields;
    return type;
  }
};

/// One field of a component as the scene data names it.
struct FieldDesc {
  std::string name;
  const ValueType* type = nullptr;
  /// The member, and how to find it in a component of the described class.
  MemberPointer member;
  void* (*resolve)(Component& component, MemberPointer member) = nullptr;
  /// A reference that must name something, or a list that must not be empty:
  /// the loader refuses scene data that leaves it unset.
  bool required = false;
  /// A component reference that the component fills from its object's parent
  /// (at its first run): the loader refuses scene data whose parent object
  /// carries no component of the referenced type.
  bool fromParent = false;

  FieldDesc& markRequired() noexcept {
    required = true;
    return *this;
  }
  FieldDesc& markFromParent() noexcept {
    fromParent = true;
    return *this;
  }
  [[nodiscard]] void* in(Component& component) const { return resolve(component, member); }
  [[nodiscard]] const void* in(const Component& component) const {
    return resolve(const_cast<Component&>(component), member);
  }
};

/// Where a component's own check of its scene data reports what it finds
/// wrong; the loader adds the file and the object's path.
class DataCheck {
 public:
  /// `field` names the field at fault ("movingTransform"), or what is missing.
  virtual void fail(std::string_view field, std::string message) = 0;

 protected:
  ~DataCheck() = default;
};

/// A public operation that scene data may bind to (a button's click).
struct OperationDesc {
  std::string name;
  /// The member function, and how to call it on a component of the described class.
  MemberPointer method;
  void (*call)(Component& component, MemberPointer method) = nullptr;

  void invoke(Component& component) const { call(component, method); }
};

/// Everything the platform knows about one component class.
class ComponentType {
 public:
  std::string_view name;
  const ComponentType* base = nullptr;
  /// Makes a component with its defaults; null for abstract classes.
  std::unique_ptr<Component> (*create)() = nullptr;
  std::vector<FieldDesc> fields;  ///< the base classes' fields first
  std::vector<OperationDesc> operations;
  /// Rules across fields and objects that the required marks cannot say (a
  /// bat needs its carrier), run by the loader once a file's references are
  /// bound; empty for none.
  std::function<void(const Component&, DataCheck&)> check;

  [[nodiscard]] const FieldDesc* field(std::string_view fieldName) const noexcept;
  [[nodiscard]] const OperationDesc* operation(std::string_view operationName) const noexcept;
  [[nodiscard]] bool isA(const ComponentType& other) const noexcept;
};

/// Handed to a component's `describe` to list its fields and operations.
template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(ComponentType& type) : type_(type) {}

  template <class V, class C>
  requires std::is_base_of_v<C, T> FieldDesc& field(std::string name, V C::*member) {
    FieldDesc desc;
    desc.name = std::move(name);
    desc.type = &valueType<V>();
    desc.member = MemberPointer::of(member);
    desc.resolve = [](Component& component, MemberPointer stored) -> void* {
      return &(static_cast<T&>(component).*stored.as<V C::*>());
    };
    type_.fields.push_back(std::move(desc));
    return type_.fields.back();
  }

  /// Adds the loader's check of a whole component: `rule(component, faults)`.
  template <class F>
  void check(F rule) {
    type_.check = [rule](const Component& component, DataCheck& faults) {
      rule(static_cast<const T&>(component), faults);
    };
  }

  template <class C>
  requires std::is_base_of_v<C, T>
  void operation(std::string name, void (C::*method)()) {
    type_.operations.push_back({std::move(name), MemberPointer::of(method),
                                [](Component& component, MemberPointer stored) {
                                  (static_cast<T&>(component).*stored.as<void (C::*)()>())();
                                }});
  }

 private:
  ComponentType& type_;
};

namespace detail {
template <class T>
ComponentType buildComponentType() {
  ComponentType type;
  type.name = T::typeName();
  if constexpr (!std::is_void_v<typename T::Base>) {
    const ComponentType& base = componentType<typename T::Base>();
    type.base = &base;
    type.fields = base.fields;
    type.operations = base.operations;
  }
  if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
    type.create = []() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
  }
  if constexpr (requires(TypeBuilder<T> & builder) { T::describe(builder); }) {
    TypeBuilder<T> builder(type);
    T::describe(builder);
  }
  return type;
}
}  // namespace detail

/// Declares a component class to the field description. Put it first in the
/// class body: `class Spinner : public Behaviour { SR_COMPONENT(Spinner, Behaviour) ... };`
/// A class that wants scene-data fields adds
/// `static void describe(platform::TypeBuilder<Spinner>& type);`.
#define SR_COMPONENT(TypeName, BaseName)                                          \
 public:                                                                          \
  using Base = BaseName;                                                          \
  static constexpr std::string_view typeName() noexcept {                         \
    return #TypeName;                                                             \
  }                                                                               \
  [[nodiscard]] const ::platform::ComponentType& type() const noexcept override { \
    return ::platform::componentType<TypeName>();                                 \
  }

/// The description of T, built on first use.
template <class T>
const ComponentType& componentType() {
  static const ComponentType type = detail::buildComponentType<T>();
  return type;
}

}  // namespace platform
