#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "platform/core/Layers.h"
#include "platform/data/FieldReader.h"
#include "platform/data/SceneLoader.h"

namespace platform {

class Object;
class Scene;

/// Builds the objects of one parsed scene data file into a template scene,
/// collecting every fault on the way. The scene is the file's alone, so that
/// object paths in references are looked up among its roots.
class SceneBuilder {
 public:
  /// Objects nest no deeper than this, prefab contents included.
  static constexpr int kMaxDepth = 64;
  /// A file makes no more objects than this, prefab contents included: a
  /// level holds a few hundred, and prefabs of prefabs can multiply. The
  /// context's Resources may set another (Resources::setObjectLimit).
  static constexpr std::size_t kMaxObjects = 100000;

  SceneBuilder(std::string_view file, Scene& scene, const DataContext& context, LoadReport& report);

  /// Reads the layer table, then the objects.
  void build(const nlohmann::json& document);
  /// The two halves of build: the layer table first, so that prefabs the file
  /// names can be given its layer names; false when the file is no object.
  bool readLayerTable(const nlohmann::json& document);
  void buildObjects(const nlohmann::json& document);

  /// Whether the file has a layer table ("layers" or "ignoredCollisions").
  [[nodiscard]] bool hasLayerTable() const noexcept { return hasLayerNames_ || hasCollisions_; }
  /// Whether the file names its layers ("layers").
  [[nodiscard]] bool hasLayerNames() const noexcept { return hasLayerNames_; }
  [[nodiscard]] const LayerTable& layers() const noexcept { return layers_; }

 private:
  Object* buildObject(const nlohmann::json& json, Object* parent, const std::string& parentPath,
                      const std::string& slot, int depth);
  void applyHeader(const nlohmann::json& json, Object& object, const std::string& path);
  void applyTransform(const nlohmann::json& json, Object& object, const std::string& path);
  void buildComponents(const nlohmann::json& list, Object& object, const std::string& path);
  void applyFields(const nlohmann::json& fields, Component& component, const std::string& path);
  void applyOverrides(const nlohmann::json& list, Object& instance, const std::string& path);
  void readLayers(const nlohmann::json& table);
  void readIgnoredCollisions(const nlohmann::json& pairs);
  bool readLayer(const nlohmann::json& value, int& layer, const FieldPlace& place);
  const ComponentType* componentTypeNamed(const nlohmann::json& name, const FieldPlace& place);
  /// False, with the fault, when `count` more objects would pass kMaxObjects.
  bool roomFor(std::size_t count, const FieldPlace& place);
  bool checkKeys(const nlohmann::json& json, std::initializer_list<std::string_view> allowed,
                 const FieldPlace& place);
  void checkTree(const Object& object, int depth);
  void checkParentHas(const Object& object, const ComponentType& type, const FieldDesc& field);

  Scene& scene_;
  DataContext context_;
  FieldReader fields_;
  LayerTable layers_;
  bool hasLayerNames_ = false;
  bool hasCollisions_ = false;
  bool tooMany_ = false;  // said once; the rest of the file is not built
};

}  // namespace platform
