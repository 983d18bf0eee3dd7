#pragma once

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/data/AssetLibrary.h"
#include "platform/data/Resources.h"
#include "platform/data/SceneLoader.h"
#include "platform/data/support/DataTestTypes.h"

namespace data_test {

inline std::filesystem::path fixtures() {
  return std::filesystem::path(SR_SOURCE_DIR) / "tests" / "platform" / "data" / "fixtures";
}

/// Assets with the test shapes, templates from the fixtures folder.
class DataFixture : public testing::Test {
 protected:
  DataFixture() {
    registerDataTestTypes();
    addShapeLoader(assets);
  }

  LoadReport loadFixture(const std::string& name, Scene& scene) {
    return loadSceneFile(fixtures() / name, name, scene, context);
  }
  LoadReport loadText(const std::string& text, Scene& scene) {
    return loadScene(text, "bad.json", scene, context);
  }
  /// The object at `path` of `scene`; fails the test when there is none.
  static Object& at(const Scene& scene, const std::string& path);

  AssetLibrary assets;
  Resources resources{fixtures(), &assets};
  DataContext context{&resources, &assets, nullptr};
};

}  // namespace data_test
