/*
 * Runs the showcase scene through the whole game, once drawn offscreen and otherwise without a
 * render backend, and checks what it shows and does. Each test fills in the options with a scene
 * file and a temporary data folder, calls init(), steps frames of a fixed length and then inspects
 * the scene, the drawn frame or the saved picture. Because the time step is passed in, the events
 * of the scene depend on the number of frames and not on the speed of the machine. The last test
 * gives the game a faulty scene and expects init() to refuse it.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/GameApp.h"
#include "app/SdlHost.h"
#include "app/support/TrackAssets.h"
#include "platform/core/Core.h"
#include "platform/render/Image.h"
#include "platform/render/RenderComponents.h"
#include "platform/render/gl/GlRenderBackend.h"
#include "platform/store/support/TempFolder.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiText.h"

namespace {

using apptest::kAssets;

// The showcase drawn offscreen, as on a machine without a display.
TEST(Showcase, AnOffscreenFrameOfItIsWrittenToPng) {
  // Set before the host opens, since SDL picks its video driver when the video system starts.
  ASSERT_EQ(setenv("SDL_VIDEODRIVER", "offscreen", 1), 0);
  app::SdlHost host;
  std::string error;
  if (!host.open(270, 480, error)) {
    GTEST_SKIP() << "no OpenGL ES 3.0 context on this machine: " << error;
  }
  // Created after the host has opened, because the backend needs a current OpenGL context for its
  // shaders and buffers.
  auto backend =
      platform::gl::GlRenderBackend::create({(kAssets / "shaders").string(), 1024}, error);
  ASSERT_NE(backend, nullptr) << error;
  // The game takes over the pointer below, which leaves the backend itself where it is, so this
  // reference stays usable for as long as the game keeps it.
  platform::gl::GlRenderBackend& gl = *backend;
  app::Options options;
  options.windowWidth = 270;
  options.windowHeight = 480;
  store_test::TempFolder data;
  options.dataDir = data.path().string();
  options.scenePath = (kAssets / "scenes" / "showcase.json").string();
  app::GameApp game(options, std::move(backend), kAssets);
  ASSERT_TRUE(game.init());
  for (int i = 0; i < 90; ++i) {
    game.frame(1.0 / 30.0);  // three seconds: shots fired, bursts and a block broken
  }
  platform::Image image;
  ASSERT_TRUE(gl.capture(image));
  // Written to the working directory and not to the temporary folder, so the picture is still
  // there after the test.
  const std::filesystem::path path = std::filesystem::current_path() / "showcase.png";
  ASSERT_TRUE(platform::writePng(image, path.string(), error)) << error;
  EXPECT_GT(std::filesystem::file_size(path), 2000u);

  // Sky at the top, fogged toward the horizon; the track below it, shooters on it.
  const platform::FrameData& frame = gl.lastFrame();
  EXPECT_TRUE(frame.hasCamera);
  // Counts what was really drawn in the last frame, so a scene that loads but is culled or left
  // empty fails here.
  EXPECT_GE(frame.drawnRenderers, 20u);
  EXPECT_FALSE(frame.sprites.empty()) << "trails and particles";
  EXPECT_FALSE(frame.shadowCasters.empty());
  EXPECT_FALSE(frame.transparent.empty());
  // Two points in the middle column, near opposite ends of the 480 rows. A picture cleared to one
  // flat colour would have them equal.
  EXPECT_NE(image.pixel(135, 5), image.pixel(135, 470));
  game.shutdown();
}

TEST(Showcase, TheSceneFileShowsEveryRendererAndEffectAtWork) {
  store_test::TempFolder data;
  app::Options options;
  options.dataDir = data.path().string();
  options.scenePath = (kAssets / "scenes" / "showcase.json").string();
  // The null backend means nothing is drawn, so this test also runs on machines without OpenGL.
  app::GameApp game(options, nullptr, kAssets);
  ASSERT_TRUE(game.init());
  platform::Scene& scene = game.scene();
  EXPECT_NE(platform::Camera::main(scene), nullptr);
  EXPECT_NE(scene.find("Hex block"), nullptr);
  EXPECT_NE(scene.findWithTag("Shooter"), nullptr);
  const platform::Object* paneObject = scene.find("Gate pane");
  ASSERT_NE(paneObject, nullptr);
  const auto* pane = paneObject->getComponent<platform::MeshRenderer>();
  ASSERT_NE(pane, nullptr);
  EXPECT_TRUE(pane->sharedMaterial()->transparent()) << "one see-through material";
  // No piece may exist at the start, or finding one after the run would not show that the block
  // broke.
  EXPECT_EQ(scene.find("Hex block piece"), nullptr);
  // 180 frames of 1/60 s make three seconds of play.
  for (int i = 0; i < 180; ++i) {
    game.frame(1.0 / 60.0);  // it runs: shots, bursts, a block breaking
  }
  EXPECT_NE(game.scene().find("Hex block piece"), nullptr) << "the block broke into pieces";
  game.shutdown();
}

TEST(Showcase, ItsButtonCallsTheOperationItIsBoundTo) {
  store_test::TempFolder data;
  app::Options options;
  options.dataDir = data.path().string();
  options.scenePath = (kAssets / "scenes" / "showcase.json").string();
  app::GameApp game(options, nullptr, kAssets);
  ASSERT_TRUE(game.init());
  game.frame(1.0 / 60.0);
  platform::UiSystem& ui = platform::UiSystem::of(game.scene());
  // Pressed twice because the title shows a count: one press could not tell a counter from a fixed
  // text.
  ASSERT_TRUE(ui.pressByName("StartButton"));
  ASSERT_TRUE(ui.pressByName("StartButton"));
  const auto* title = game.scene().find("Title")->getComponent<platform::UiText>();
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->text, "PRESSED 2\u00d7");
  game.shutdown();
}

TEST(Showcase, ASceneNamingAnUnknownMeshDoesNotStart) {
  // The process id in the name keeps test processes that run side by side from writing to each
  // other's file.
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() /
      ("squadrun-unknown-mesh-" + std::to_string(getpid()) + ".json");
  // The JSON is well formed and the mesh name is the part to be refused, so the failure comes from
  // looking up the field's value and not from parsing.
  std::ofstream(file) << R"({"objects": [{"name": "Ball", "components": [
      {"type": "MeshRenderer", "fields": {"mesh": "sphere"}}]}]})";
  store_test::TempFolder data;
  app::Options options;
  options.scenePath = file.string();
  options.dataDir = data.path().string();
  app::GameApp game(options, nullptr, kAssets);
  // Capturing starts just before init(), whose messages go to standard error here because the test
  // installs no report sink.
  testing::internal::CaptureStderr();
  EXPECT_FALSE(game.init());
  const std::string said = testing::internal::GetCapturedStderr();
  // The message has to name both the object and the bad value, so that an author can find the
  // place in a large scene.
  EXPECT_NE(said.find("object \"Ball\""), std::string::npos) << said;
  EXPECT_NE(said.find("unknown mesh 'sphere'"), std::string::npos) << said;
  // The file lies outside the TempFolder, so the test removes it itself.
  std::filesystem::remove(file);
}

}  // namespace
