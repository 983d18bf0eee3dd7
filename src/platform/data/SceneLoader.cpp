#include "platform/data/SceneLoader.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/core/Scene.h"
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
  if (report.ok() && scene.roots().size() != 1) {
    DataError error;
    error.file = std::string(fileName);
    error.field = "objects";
    error.message = "a template holds exactly one root object, this file holds " +
                    std::to_string(scene.roots().size());
    report.add(std::move(error));
  }
  return report.ok() ? scene.roots().front() : nullptr;
}

bool readTextFile(const std::filesystem::path& file, std::string_view fileName, std::string& text,
                  LoadReport& report) {
  std::error_code error;
  const bool isFile = std::filesystem::is_regular_file(file, error);
  std::ifstream in;
  if (isFile) {
    in.open(file, std::ios::binary);
  }
  if (!isFile || !in) {
    DataError fault;
    fault.file = std::string(fileName);
    fault.message = !std::filesystem::exists(file, error) ? "there is no file " + file.string()
                    : !isFile                             ? file.string() + " is not a file"
                              : "cannot read " + file.string() + ": " + std::strerror(errno);
    report.add(std::move(fault));
    return false;
  }
  std::ostringstream buffer;
  buffer << in.rdbuf();
  text = buffer.str();
  return true;
}

}  // namespace platform
