#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/data/DataError.h"

namespace platform {

class AssetLibrary;
class LayerTable;
class Object;
class Resources;
class Scene;

/// Where a load finds what its file names outside itself.
struct DataContext {
  Resources* resources = nullptr;          ///< prefabs; without it a prefab is an error
  AssetLibrary* assets = nullptr;          ///< assets; without it an asset is an error
  const LayerTable* layerNames = nullptr;  ///< layer names for files that have no "layers"
};

/// Reads scene data (the format is in SceneFormat.md) into `scene`: its objects
/// go after the roots already there, its layers into scene.layers(). All or
/// nothing: on an error `scene` stays as it was and the report says what is
/// wrong and where. The creation calls of the new objects come after every
/// field and reference of the load is set. `fileName` is how messages name it.
LoadReport loadScene(std::string_view text, std::string_view fileName, Scene& scene,
                     const DataContext& context);
/// The same, reading the text from `file`.
LoadReport loadSceneFile(const std::filesystem::path& file, std::string_view fileName, Scene& scene,
                         const DataContext& context);

/// Reads a template file (a file with exactly one root object) into the
/// template scene `scene`, which must be empty; the root, or null with errors.
/// On an error the scene holds a partial build and is to be thrown away.
Object* buildTemplate(std::string_view text, std::string_view fileName, Scene& scene,
                      const DataContext& context, LoadReport& report);

/// The largest scene, prefab or level file read; the game's own are a few tens of KB.
inline constexpr std::size_t kMaxDataFileBytes = 8u << 20;

/// The whole text of `file`; false with an error naming `fileName` when it
/// cannot be read, is no regular file or is larger than kMaxDataFileBytes.
bool readTextFile(const std::filesystem::path& file, std::string_view fileName, std::string& text,
                  LoadReport& report);

}  // namespace platform
