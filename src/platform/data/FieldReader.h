#pragma once

// Field values from scene data: reads JSON into a component through its field
// description, and binds references once every object of the file exists.

#include <nlohmann/json.hpp>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/FieldDescription.h"
#include "platform/data/DataError.h"
#include "platform/data/SceneLoader.h"

namespace platform {

/// Where a value sits, as messages name it.
struct FieldPlace {
  std::string object;  ///< the object's path in the file
  std::string field;   ///< "Gate.value", "Gate.materials[2]", "transform.position"
};

class FieldReader {
 public:
  FieldReader(std::string_view file, const DataContext& context, LoadReport& report);

  /// Sets `field` of `component` from `value`; an error leaves it as it was.
  /// References are only checked for shape here and bound by bindReferences.
  void setField(Component& component, const FieldDesc& field, const nlohmann::json& value,
                const std::string& objectPath);
  /// Binds every reference read so far; paths are looked up among `roots`.
  void bindReferences(std::span<Object* const> roots);

  /// A finite number that fits a float; `what` starts the message otherwise.
  bool readFloat(const nlohmann::json& value, float& out, const FieldPlace& place,
                 const std::string& what);
  /// A list of `count` finite numbers that fit a float.
  bool readFloats(const nlohmann::json& value, float* out, std::size_t count,
                  const FieldPlace& place);
  void fail(const FieldPlace& place, std::string message);
  /// The root of the prefab at `path`; null after reporting why there is none.
  Object* prefab(std::string_view path, const FieldPlace& place);
  /// "an int", "a list of float", "a ShootManager", as messages name what a field takes.
  static std::string describeType(const ValueType& type);

 private:
  struct Pending {
    Ref<Component> owner;
    const FieldDesc* field = nullptr;
    std::vector<std::size_t> steps;  // list indexes and record field numbers, outermost first
    const nlohmann::json* value = nullptr;
    FieldPlace place;
  };

  void read(const ValueType& type, const nlohmann::json& value, void* address,
            const FieldPlace& place, Pending& slot);
  bool checkReferenceShape(const ValueType& type, const nlohmann::json& value,
                           const FieldPlace& place);
  void bind(const Pending& pending, std::span<Object* const> roots);
  bool wrongType(const ValueType& type, const nlohmann::json& value, const FieldPlace& place);

  std::string file_;
  DataContext context_;
  LoadReport& report_;
  std::vector<Pending> pending_;
  std::set<std::string, std::less<>> brokenPrefabs_;  // reported already in this file
};

}  // namespace platform
