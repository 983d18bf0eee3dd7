/*
 * Turns JSON text into objects by parsing it and handing the document to a SceneBuilder, with each
 * step adding its errors to one LoadReport that decides whether to go on. A scene is built in a
 * scratch scene and then copied to its target, while a template is built directly in the scene it
 * is given.
 */
#include "platform/data/SceneLoader.h"

#include "platform/core/Scene.h"
#include "platform/data/BoundedFile.h"
#include "platform/data/JsonText.h"
#include "platform/data/SceneBuilder.h"
#include "platform/data/SceneCopy.h"

namespace platform {

LoadReport loadScene(std::string_view text, std::string_view fileName, Scene& scene,
                     const DataContext& context) {
  LoadReport report;
  nlohmann::json document;
  if (!parseJson(text, fileName, document, report)) {
    return report;
  }
  // Built apart and handed over only when complete, so that a broken file
  // never starts and never leaves half of itself in the scene.
  Scene scratch(Scene::Mode::Templates);
  SceneBuilder builder(fileName, scratch, context, report);
  builder.build(document);
  if (!report.ok()) {
    return report;
  }
  // Set before the copy, because the creation calls run within it and should find the new layer
  // table. A file without one leaves the scene's table alone.
  if (builder.hasLayerTable()) {
    scene.layers() = builder.layers();
  }
  copyScene(scratch, scene);
  return report;
}

LoadReport loadSceneFile(const std::filesystem::path& file, std::string_view fileName, Scene& scene,
                         const DataContext& context) {
  LoadReport report;
  std::string text;
  if (!readTextFile(file, fileName, text, report)) {
    return report;
  }
  return loadScene(text, fileName, scene, context);
}

Object* buildTemplate(std::string_view text, std::string_view fileName, Scene& scene,
                      const DataContext& context, LoadReport& report) {
  nlohmann::json document;
  if (!parseJson(text, fileName, document, report)) {
    return nullptr;
  }
  SceneBuilder builder(fileName, scene, context, report);
  builder.build(document);
  // The count is checked only after a build without errors, so a broken file isn't also blamed for
  // its root count. It covers every root in the scene, which is why the scene must start out
  // empty.
  if (report.ok() && scene.roots().size() != 1) {
    DataError error;
    error.file = std::string(fileName);
    error.field = "objects";
    error.message = "a template holds exactly one root object, this file holds " +
                    std::to_string(scene.roots().size());
    report.add(std::move(error));
  }
  // Taking the front is valid because an error-free report means that there is exactly one root.
  return report.ok() ? scene.roots().front() : nullptr;
}

bool readTextFile(const std::filesystem::path& file, std::string_view fileName, std::string& text,
                  LoadReport& report) {
  std::string error;
  if (!readBoundedFile(file, kMaxDataFileBytes, text, error)) {
    DataError fault;
    fault.file = std::string(fileName);
    fault.message = std::move(error);
    report.add(std::move(fault));
    return false;
  }
  return true;
}

}  // namespace platform
