#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "platform/core/Layers.h"
#include "platform/data/DataError.h"

namespace platform {

class AssetLibrary;
class Object;
class Scene;

/// A template loaded by path: its root object, or why there is none.
struct TemplateLoad {
  /// The template's root, in a template scene that Resources keeps; copy it
  /// into a running scene with Scene::instantiate. Null on an error.
  Object* object = nullptr;
  LoadReport report;

  explicit operator bool() const noexcept { return object != nullptr; }
};

/// Templates (prefabs, levels) by path: "Levels/Level5" is the file
/// <assets>/resources/Levels/Level5.json, holding one root object. Each loads
/// once into a template scene of its own, never called, and stays for the
/// life of Resources; a template that fails to load is not kept.
class Resources {
 public:
  /// `assets` resolves the asset fields of templates; without it they are errors.
  explicit Resources(std::filesystem::path assetsRoot, AssetLibrary* assets = nullptr);
  Resources(const Resources&) = delete;
  Resources& operator=(const Resources&) = delete;
  ~Resources();

  /// The template at `path`, loaded on first use. A path that names no file,
  /// or a file with errors, gives null and the errors; never a crash. A
  /// failure is kept too, so that a prefab used many times fails once.
  TemplateLoad load(std::string_view path);
  /// Lets a loaded template go, so that its memory is free: the next load
  /// of `path` reads the file again. Copies made from it stay, and references
  /// to its objects turn null. A path not loaded, or kept as a failure, is
  /// forgotten too.
  void forget(std::string_view path);
  /// The path `templateRoot` was loaded from, or empty when it is no template root.
  [[nodiscard]] std::string pathOf(const Object& templateRoot) const;

  /// Layer names for templates that name layers without a "layers" table of
  /// their own: the game scene's, usually.
  /// Failures kept so far are forgotten: they may have come from the old names.
  void setLayerNames(const LayerTable& names) {
    layerNames_ = names;
    failed_.clear();
  }
  [[nodiscard]] const LayerTable& layerNames() const noexcept { return layerNames_; }

  /// The most objects one file may make, prefab contents included
  /// (SceneBuilder::kMaxObjects unless set; tests set a small one).
  void setObjectLimit(std::size_t limit) noexcept { objectLimit_ = limit; }
  [[nodiscard]] std::size_t objectLimit() const noexcept { return objectLimit_; }

  [[nodiscard]] const std::filesystem::path& assetsRoot() const noexcept { return root_; }
  [[nodiscard]] AssetLibrary* assets() const noexcept { return assets_; }
  /// The file a template path stands for.
  [[nodiscard]] std::filesystem::path fileOf(std::string_view path) const;

 private:
  struct Template {
    std::unique_ptr<Scene> scene;
    Object* root = nullptr;
  };

  std::filesystem::path root_;
  AssetLibrary* assets_;
  LayerTable layerNames_;
  std::size_t objectLimit_;
  std::map<std::string, Template, std::less<>> templates_;
  std::map<std::string, LoadReport, std::less<>> failed_;
  std::set<std::string, std::less<>> loading_;  // paths being loaded, to catch a prefab in itself
};

}  // namespace platform
