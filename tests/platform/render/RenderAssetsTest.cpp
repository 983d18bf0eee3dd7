/*
 * Loads small scenes whose fields name a mesh and a material, and checks that the names turn into
 * shared assets or into an error that says what was wrong. The fixture writes two material files
 * to a temporary folder and registers the render assets on its library with that folder as root.
 * load() wraps the two names in a one-object scene, which the scene loader resolves through the
 * library. The last test calls the material parser directly on text.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/Core.h"
#include "platform/data/AssetLibrary.h"
#include "platform/data/SceneLoader.h"
#include "platform/render/RenderAssets.h"
#include "platform/render/RenderComponents.h"
#include "support/ProcessTag.h"

using namespace platform;

namespace {

class RenderAssetsTest : public ::testing::Test {
 protected:
  RenderAssetsTest()
      : root(std::filesystem::temp_directory_path() / ("squadrun-render-assets-" + processTag())) {
    // The folders must exist first, since an ofstream does not create them and a failed open would
    // go unnoticed here.
    std::filesystem::create_directories(root / "materials" / "Gates");
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before a load reads it.
    std::ofstream(root / "materials" / "Gates" / "Pane.json")
        << R"({"color": "#4cf27380", "transparent": true})";
    std::ofstream(root / "materials" / "Broken.json") << R"({"colour": [1, 0, 0]})";
    registerRenderComponents();
    registerRenderAssets(library, root);
  }
  ~RenderAssetsTest() override { std::filesystem::remove_all(root); }

  LoadReport load(const std::string& mesh, const std::string& material) {
    // The names are pasted in unescaped, so they must not hold quotes or backslashes.
    const std::string text = R"({"objects": [{"name": "Pane", "components": [
        {"type": "MeshRenderer", "fields": {"mesh": ")" +
                             mesh + R"(", "material": ")" + material + R"("}}]}]})";
    return loadScene(text, "scenes/Test.json", scene, {nullptr, &library, nullptr});
  }

  std::filesystem::path root;
  AssetLibrary library;
  Scene scene;
};

TEST_F(RenderAssetsTest, SceneDataNamesMeshesMadeInCodeAndMaterialFiles) {
  const LoadReport report = load("box", "Gates/Pane");
  ASSERT_TRUE(report.ok()) << report.text();
  const MeshRenderer* renderer = scene.find("Pane")->getComponent<MeshRenderer>();
  ASSERT_NE(renderer, nullptr);
  EXPECT_EQ(renderer->mesh, builtinMesh("box"));
  ASSERT_NE(renderer->sharedMaterial(), nullptr);
  EXPECT_TRUE(renderer->sharedMaterial()->transparent());
  // The second byte of #4cf27380 is green, 0xf2 / 255 or about 0.949, and the fourth is alpha,
  // 0x80 / 255 or about 0.502.
  EXPECT_NEAR(renderer->sharedMaterial()->color.y, 0xf2 / 255.0f, 1e-6f);
  EXPECT_NEAR(renderer->sharedMaterial()->color.w, 0x80 / 255.0f, 1e-6f);
  EXPECT_EQ(renderer->sharedMaterial()->path(), "Gates/Pane");
  // A second use shares the material.
  EXPECT_EQ(library.get("material", "Gates/Pane").asset, renderer->sharedMaterial());
}

TEST_F(RenderAssetsTest, AnUnknownMeshOrABadMaterialStopsTheLoadAndIsNamed) {
  struct Case {
    const char* mesh;
    const char* material;
    const char* says;
  };
  for (const Case& c : {Case{"sphere", "Gates/Pane", "unknown mesh 'sphere'"},
                        Case{"box", "Missing", "no material \"Missing\""},
                        Case{"box", "Broken", "unknown key \"colour\""}}) {
    const LoadReport report = load(c.mesh, c.material);
    ASSERT_FALSE(report.ok()) << c.says;
    EXPECT_NE(report.text().find(c.says), std::string::npos) << report.text();
    EXPECT_NE(report.text().find("scenes/Test.json"), std::string::npos) << report.text();
    // The three cases use one scene, so an object left behind by an earlier failed load would show
    // up here too.
    EXPECT_EQ(scene.find("Pane"), nullptr) << "nothing of a failed load goes in";
  }
}

TEST(ParseMaterial, ReadsColourFormsAndFlags) {
  std::string error;
  auto plain = parseMaterial(R"({"color": [0.2, 0.4, 0.6]})", "m.json", error);
  ASSERT_NE(plain, nullptr) << error;
  // Three numbers leave alpha at 1.
  EXPECT_EQ(plain->color, Vec4(0.2f, 0.4f, 0.6f, 1.0f));
  EXPECT_FALSE(plain->transparent());
  auto glow = parseMaterial(R"({"color": "#ff0000", "unlit": true})", "m.json", error);
  ASSERT_NE(glow, nullptr) << error;
  EXPECT_TRUE(glow->unlit);
  EXPECT_EQ(parseMaterial(R"({"color": "red"})", "m.json", error), nullptr);
  EXPECT_NE(error.find("\"color\" expects"), std::string::npos) << error;
  EXPECT_EQ(parseMaterial(R"({"unlit": 1})", "m.json", error), nullptr);
  EXPECT_EQ(parseMaterial("[1, 2", "m.json", error), nullptr);
  EXPECT_NE(error.find("m.json"), std::string::npos) << error;
}

}  // namespace
