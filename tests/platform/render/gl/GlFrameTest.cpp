/*
 * Draws small scenes through the OpenGL ES backend into an offscreen window and checks single
 * pixels or whole pictures against what the scene should show. SetUp opens the window and then
 * creates the backend; a test fills the scene with addCamera and addBox, and draw() renders it and
 * reads the picture back as an Image. pixelOf projects a world point through the test's camera, so
 * a check can name the spot it looks at, and expectColor compares the colour there. Other tests
 * check the error texts for missing or broken shaders, a missing font and an output path that
 * can't be written.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Core.h"
#include "platform/render/Image.h"
#include "platform/render/RenderComponents.h"
#include "platform/render/gl/GlRenderBackend.h"
#include "platform/render/gl/GlWindow.h"
#include "platform/render/gl/OffscreenWindow.h"
#include "platform/time/FrameLoop.h"

using namespace platform;

namespace {

constexpr int kWidth = 90;
constexpr int kHeight = 160;
// Each channel differs from the others, so a swapped channel order would show, and in 8 bits the
// colour is exactly 51, 102, 204.
const Vec4 kSky{0.2f, 0.4f, 0.8f, 1.0f};
const Vec4 kRed{0.9f, 0.1f, 0.1f, 1.0f};

std::string shaderDir() {
  return std::string(SR_SOURCE_DIR) + "/assets/shaders";
}

// Unpacks a pixel with red in the lowest byte and alpha in the highest, scaling 0..255 to 0..1:
// 0xff0000ff becomes (1, 0, 0, 1).
Vec4 rgba(std::uint32_t pixel) {
  return Vec4(static_cast<float>(pixel & 0xffu), static_cast<float>((pixel >> 8) & 0xffu),
              static_cast<float>((pixel >> 16) & 0xffu), static_cast<float>(pixel >> 24)) /
         255.0f;
}

// Frames drawn offscreen with SDL's offscreen driver (set for every test) on
// Mesa's software GL.
class GlFrame : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    window = render_test::openOffscreenWindow(kWidth, kHeight, error);
    if (window == nullptr) {
      // GTEST_SKIP returns from SetUp and the test body is then not run, so no test meets the null
      // backend.
      GTEST_SKIP() << "no OpenGL ES 3.0 context on this machine: " << error;
    }
    backend = gl::GlRenderBackend::create({shaderDir(), 512}, error);
    ASSERT_NE(backend, nullptr) << error;
  }

  // A camera at z = -6 looking along +z at the origin, without fog.
  Camera& addCamera() {
    Object& eye = scene.createObject("Main Camera");
    eye.setTag("MainCamera");
    eye.transform().setPosition({0.0f, 0.0f, -6.0f});
    Camera& camera = eye.addComponent<Camera>();
    camera.backgroundColor = kSky;
    camera.fog = false;
    return camera;
  }

  // The box mesh is one unit wide, so its front face lies half a scale before its centre: at z = 0
  // with scale 0.6 the face is at z = -0.3, which is where tests sample it. The material is
  // shared, so a test that keeps its own pointer can still read the colour from it.
  Object& addBox(const Vec3& position, std::shared_ptr<Material> material,
                 const Vec3& scale = Vec3(1.0f)) {
    Object& box = scene.createObject("box");
    box.transform().setPosition(position);
    box.transform().setLocalScale(scale);
    MeshRenderer& renderer = box.addComponent<MeshRenderer>();
    renderer.mesh = builtinMesh("box");
    renderer.setSharedMaterial(std::move(material));
    return box;
  }

  Image draw() {
    backend->drawFrame(scene, kWidth, kHeight);
    Image image;
    // EXPECT and not ASSERT, because ASSERT returns without a value and so can't be used in a
    // function that returns an Image.
    EXPECT_TRUE(backend->capture(image));
    EXPECT_EQ(image.width, kWidth);
    EXPECT_EQ(image.height, kHeight);
    return image;
  }

  // Where a world point lands in the picture (x from the left, y from the top).
  glm::ivec2 pixelOf(const Camera& camera, const Vec3& world) const {
    // Viewport y grows upwards while picture rows count down, hence 1 - v.y: viewport (0.5, 0.75)
    // is pixel (45, 40). Nothing clamps the result, so the point has to lie inside the view; a
    // viewport x of 1 already gives column 90, one past the last.
    const Vec3 v = camera.worldToViewportPoint(world, float(kWidth) / float(kHeight));
    return {static_cast<int>(v.x * kWidth), static_cast<int>((1.0f - v.y) * kHeight)};
  }

  // Members are destroyed from the last to the first, so the backend goes while the window is
  // still there. Keep the window declared before it.
  std::unique_ptr<gl::GlWindow> window;
  std::unique_ptr<gl::GlRenderBackend> backend;
  Scene scene;
};

void expectColor(const Image& image, glm::ivec2 at, const Vec4& expected, float tolerance) {
  const Vec4 got = rgba(image.pixel(at.x, at.y));
  // Alpha is left out. A channel of 0.9 falls on 229.5 in 8 bits, so the tolerances have to accept
  // both 229 and 230.
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(got[i], expected[i], tolerance) << "channel " << i << " at " << at.x << "," << at.y;
  }
}

TEST_F(GlFrame, ShowsTheClearColourInAnEmptyCornerAndTheMaterialWhereABoxStands) {
  const Camera& camera = addCamera();
  auto flat = Material::make(kRed);
  // Unlit, so the pixel is the material's own colour and the scene needs no light.
  flat->unlit = true;
  addBox({0.0f, 0.0f, 0.0f}, flat);
  const Image image = draw();
  expectColor(image, {1, 1}, kSky, 1.5f / 255.0f);
  expectColor(image, {kWidth - 2, kHeight - 2}, kSky, 1.5f / 255.0f);
  expectColor(image, pixelOf(camera, {0.0f, 0.0f, -0.5f}), kRed, 1.5f / 255.0f);
}

TEST_F(GlFrame, KeepsRightOnTheRightAndUpAtTheTop) {
  // Left-handed world to GL: a mirror here would swap left and right.
  const Camera& camera = addCamera();
  auto red = Material::make(kRed);
  red->unlit = true;
  auto green = Material::make({0.1f, 0.9f, 0.1f, 1.0f});
  green->unlit = true;
  addBox({1.2f, 0.0f, 0.0f}, red, Vec3(0.6f));
  addBox({0.0f, 2.0f, 0.0f}, green, Vec3(0.6f));
  const Image image = draw();
  const glm::ivec2 right = pixelOf(camera, {1.2f, 0.0f, -0.3f});
  const glm::ivec2 up = pixelOf(camera, {0.0f, 2.0f, -0.3f});
  // The boxes have to be well off the middle at (45, 80), or the mirrored pixels checked below
  // could still lie on them.
  EXPECT_GT(right.x, kWidth / 2 + 10);
  EXPECT_LT(up.y, kHeight / 2 - 10);
  expectColor(image, right, red->color, 2.0f / 255.0f);
  // In a flipped picture the box would appear at this mirrored pixel, so it has to be sky.
  expectColor(image, {kWidth - 1 - right.x, right.y}, kSky, 2.0f / 255.0f);
  expectColor(image, up, green->color, 2.0f / 255.0f);
  expectColor(image, {up.x, kHeight - 1 - up.y}, kSky, 2.0f / 255.0f);
}

TEST_F(GlFrame, LightsFacesByTheirTurnToTheSunAndShadowsWhatLiesBelow) {
  Camera& camera = addCamera();
  // Six up, six back and tilted down by 45 degrees, the camera still looks at the origin.
  camera.transform().setPosition({0.0f, 6.0f, -6.0f});
  camera.transform().setEulerAngles({45.0f, 0.0f, 0.0f});
  Object& sun = scene.createObject("sun");
  sun.transform().setEulerAngles({90.0f, 0.0f, 0.0f});  // straight down
  Light& light = sun.addComponent<Light>();
  light.shadowStrength = 0.8f;
  auto white = Material::make(Vec4(0.8f, 0.8f, 0.8f, 1.0f));
  addBox({0.0f, -0.5f, 0.0f}, white, {12.0f, 1.0f, 12.0f});  // the ground, top at y = 0
  // Floats from y = 1 to y = 2, so the camera can see the shaded ground beneath it: the line of
  // sight to (0, 0, -0.3) passes y = 1 at z = -1.25, well before the box's front at z = -0.5.
  addBox({0.0f, 1.5f, 0.0f}, Material::make(kRed), Vec3(1.0f));
  const Image image = draw();

  const Vec4 shaded = rgba(
      image.pixel(pixelOf(camera, {0.0f, 0.0f, -0.3f}).x, pixelOf(camera, {0.0f, 0.0f, -0.3f}).y));
  // 2.5 to the left is clear of the box's half width of 0.5, so with the sun straight above this
  // point is in full light.
  const glm::ivec2 open = pixelOf(camera, {-2.5f, 0.0f, -0.3f});
  const Vec4 lit = rgba(image.pixel(open.x, open.y));
  EXPECT_LT(shaded.x, lit.x * 0.7f) << "the ground under the box is in its shadow";
  EXPECT_NEAR(lit.x, lit.y, 0.02f) << "a grey ground stays grey in white light";
  const glm::ivec2 top = pixelOf(camera, {0.0f, 2.0f, 0.0f});
  const Vec4 boxTop = rgba(image.pixel(top.x, top.y));
  EXPECT_GT(boxTop.x, 0.6f) << "the sunlit top of the red box";
  EXPECT_LT(boxTop.y, 0.2f);
}

TEST_F(GlFrame, FadesFarThingsIntoTheFogColour) {
  Camera& camera = addCamera();
  camera.fog = true;
  camera.fogColor = {0.9f, 0.9f, 0.2f, 1.0f};
  camera.fogStart = 4.0f;
  camera.fogEnd = 5.0f;
  // Both boxes share one material and stand outside the ramp from 4 to 5, so the expected colours
  // don't depend on how the fog thickens in between.
  auto red = Material::make(kRed);
  red->unlit = true;
  addBox({-1.0f, 0.0f, -2.5f}, red, Vec3(0.5f));  // 3.25 away: before the fog
  addBox({1.0f, 0.0f, 6.0f}, red, Vec3(2.0f));    // 11 away: all fog
  const Image image = draw();
  expectColor(image, pixelOf(camera, {-1.0f, 0.0f, -2.75f}), kRed, 2.0f / 255.0f);
  expectColor(image, pixelOf(camera, {1.0f, 0.0f, 5.0f}), camera.fogColor, 2.0f / 255.0f);
  expectColor(image, {1, 1}, kSky, 2.0f / 255.0f);  // the sky keeps its own colour
}

TEST_F(GlFrame, BlendsSeeThroughMaterialsOverWhatLiesBehind) {
  const Camera& camera = addCamera();
  auto pane = Material::make({1.0f, 1.0f, 1.0f, 0.5f}, Material::Blend::Transparent);
  pane->unlit = true;
  addBox({0.0f, 0.0f, 0.0f}, pane, {2.0f, 2.0f, 0.1f});
  const Image image = draw();
  // Half white and half sky is (0.6, 0.7, 0.9). That holds for a single layer: if the pane's back
  // face were blended too, red would come to 0.8.
  expectColor(image, pixelOf(camera, {0.0f, 0.0f, 0.0f}), (kSky + Vec4(1.0f)) * 0.5f,
              3.0f / 255.0f);
}

TEST_F(GlFrame, DrawsTrailsAndParticlesInTheirColours) {
  const Camera& camera = addCamera();
  Object& spark = scene.createObject("spark");
  ParticleEmitter& emitter = spark.addComponent<ParticleEmitter>();
  emitter.startColor = {1.0f, 1.0f, 0.0f, 1.0f};
  // Without speed or gravity the one particle of the burst stays at the origin, where it is
  // sampled.
  emitter.speed = 0.0f;
  emitter.gravity = 0.0f;
  emitter.size = 1.0f;
  emitter.burstCount = 1;
  Object& bullet = scene.createObject("bullet");
  bullet.transform().setPosition({1.5f, -2.0f, 0.0f});
  TrailRenderer& trail = bullet.addComponent<TrailRenderer>();
  trail.material = Material::make({0.0f, 1.0f, 0.0f, 1.0f});
  trail.startWidth = trail.endWidth = 0.6f;
  trail.time = 10.0f;
  // draw() runs no game frame, so the loop has to run first. It takes two frames to give the
  // ribbon two ends, one with the bullet at y = -2 and one after its move to y = 2; both get 0.0,
  // so no time passes between them.
  FrameLoop loop;
  loop.runFrame(scene, 0.0);
  bullet.transform().setPosition({1.5f, 2.0f, 0.0f});
  loop.runFrame(scene, 0.0);
  const Image image = draw();
  expectColor(image, pixelOf(camera, {0.0f, 0.0f, 0.0f}), emitter.startColor, 3.0f / 255.0f);
  // Green faded by half over the sky is about (0.1, 0.7, 0.4), at most 0.4 away from pure green.
  // Bare sky is 0.8 away in blue, so the wide tolerance still tells them apart.
  expectColor(image, pixelOf(camera, {1.5f, 0.0f, 0.0f}), {0.0f, 1.0f, 0.0f, 1.0f},
              0.5f);  // the middle of the ribbon, half way along its fade
  expectColor(image, pixelOf(camera, {-1.5f, 0.0f, 0.0f}), kSky, 2.0f / 255.0f);
}

TEST_F(GlFrame, WritesTheFrameAsAPngFile) {
  addCamera();
  addBox({0.0f, 0.0f, 0.0f}, Material::make(kRed));
  const Image image = draw();
  // The process id keeps test processes running side by side from writing the same file.
  const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                     ("squadrun-render-test-" + std::to_string(getpid()) + ".png");
  std::string error;
  ASSERT_TRUE(writePng(image, path.string(), error)) << error;
  std::ifstream in(path, std::ios::binary);
  char signature[8] = {};
  in.read(signature, 8);
  // A PNG file starts with the byte 0x89 and then the letters PNG, so the comparison begins at the
  // second byte.
  EXPECT_EQ(std::string(signature + 1, 3), "PNG");
  EXPECT_GT(std::filesystem::file_size(path), 100u);
  std::filesystem::remove(path);

  EXPECT_FALSE(writePng(image, "/nonexistent-folder/frame.png", error));
  EXPECT_NE(error.find("/nonexistent-folder/frame.png"), std::string::npos) << error;
}

TEST_F(GlFrame, WithoutACameraShowsOnlyAPlainBackground) {
  addBox({0.0f, 0.0f, 0.0f}, Material::make(kRed));
  const Image image = draw();
  EXPECT_FALSE(backend->lastFrame().hasCamera);
  // The middle is where a camera would show the box. Comparing it with a corner proves the box
  // absent without fixing the background's colour.
  EXPECT_EQ(image.pixel(kWidth / 2, kHeight / 2), image.pixel(0, 0));
}

TEST_F(GlFrame, AMissingShaderIsNamedInTheError) {
  std::string error;
  const auto broken = gl::GlRenderBackend::create({"/nonexistent/shaders", 512}, error);
  EXPECT_EQ(broken, nullptr);
  EXPECT_NE(error.find("shader file missing: /nonexistent/shaders/mesh.vert"), std::string::npos)
      << error;
}

TEST_F(GlFrame, AMissingLabelFontIsNamedInTheError) {
  std::string error;
  EXPECT_EQ(
      gl::GlRenderBackend::create({shaderDir(), 512, "/nonexistent/DejaVuSans-Bold.ttf"}, error),
      nullptr);
  EXPECT_NE(error.find("cannot read the label font /nonexistent/DejaVuSans-Bold.ttf"),
            std::string::npos)
      << error;
}

// Whether the backend looks at the compiler's answers in create or only in
// checkSetup, a broken shader is named the same way, the vertex shader's
// fault before the fragment shader's.
TEST_F(GlFrame, AShaderThatDoesNotCompileIsNamedWithTheCompilersWords) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("squadrun-bad-shaders-" + std::to_string(getpid()));
  struct Case {
    std::vector<const char*> broken;
    const char* named;
  };
  // The last case lists the fragment shader first and still expects the vertex shader's name, so
  // the order of breaking can't decide which one is reported.
  const std::vector<Case> cases = {
      {{"sprite.frag"}, "sprite.frag does not compile"},
      {{"text.frag"}, "text.frag does not compile"},
      {{"mesh.frag", "mesh.vert"}, "mesh.vert does not compile"},
  };
  for (const Case& c : cases) {
    for (const bool later : {false, true}) {
      SCOPED_TRACE(std::string(c.named) + (later ? ", checked later" : ", checked at once"));
      std::filesystem::create_directories(dir);
      // Each round starts from a full copy of the real shaders, so the files broken below are the
      // only ones that can fail.
      for (const auto& entry : std::filesystem::directory_iterator(shaderDir())) {
        std::filesystem::copy_file(entry.path(), dir / entry.path().filename(),
                                   std::filesystem::copy_options::overwrite_existing);
      }
      for (const char* file : c.broken) {
        // The temporary stream closes at the end of the statement, so the text is in the file
        // before create reads it.
        std::ofstream(dir / file) << "#version 300 es\nvoid main() { nonsense; }\n";
      }
      gl::GlRenderBackend::Settings settings{dir.string(), 512};
      settings.checkSetupLater = later;
      std::string error;
      auto broken = gl::GlRenderBackend::create(std::move(settings), error);
      // With the check put off, create has to hand out a backend and the fault comes out of
      // checkSetup; otherwise create itself returns null. Both ways must leave the same words in
      // error.
      if (later) {
        ASSERT_NE(broken, nullptr) << error;
        EXPECT_FALSE(broken->checkSetup(error));
      } else {
        EXPECT_EQ(broken, nullptr);
      }
      EXPECT_NE(error.find(c.named), std::string::npos) << error;
      broken.reset();
      std::filesystem::remove_all(dir);
    }
  }
}

TEST_F(GlFrame, ABackendCheckedLaterDrawsTheSamePicture) {
  // The shadow map's framebuffer, all three programs.
  addCamera();
  Object& sun = scene.createObject("sun");
  sun.transform().setEulerAngles({60.0f, 20.0f, 0.0f});
  sun.addComponent<Light>().shadowStrength = 0.8f;
  addBox({0.0f, -1.0f, 0.0f}, Material::make(kRed), {6.0f, 0.5f, 6.0f});
  addBox({0.0f, 0.0f, 0.0f}, Material::make(kRed));
  Object& label = scene.createObject("label");
  // A hundredth of a unit before the box's front face at z = -0.5.
  label.transform().setPosition({0.0f, 0.0f, -0.51f});
  label.addComponent<TextLabel>().text = "42";
  // Taken before the fixture's backend is replaced. The scene doesn't change in between, so the
  // two pictures have to match byte for byte.
  const Image atOnce = draw();

  gl::GlRenderBackend::Settings settings{shaderDir(), 512};
  settings.checkSetupLater = true;
  std::string error;
  backend = gl::GlRenderBackend::create(std::move(settings), error);
  ASSERT_NE(backend, nullptr) << error;
  ASSERT_TRUE(backend->checkSetup(error)) << error;
  EXPECT_TRUE(backend->checkSetup(error)) << "a second look finds it set up";
  const Image later = draw();
  EXPECT_EQ(later.rgba, atOnce.rgba);
}

}  // namespace
