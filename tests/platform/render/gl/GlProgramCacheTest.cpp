/*
 * Checks that linked GL programs kept on disk are reused from one backend start to the next, and
 * that files which can't be used are replaced. Each start() creates a new backend on the same
 * folder, so the files there are what carries over, and the backend's report counts the programs
 * read and rebuilt. Tests spoil the files between starts and compare the picture with one drawn by
 * freshly linked programs. SetUp empties the folder, so a test's first start finds no cache; the
 * last test works on the files directly.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Core.h"
#include "platform/render/Image.h"
#include "platform/render/RenderComponents.h"
#include "platform/render/SdfFontCache.h"
#include "platform/render/gl/Gl.h"
#include "platform/render/gl/GlProgramCache.h"
#include "platform/render/gl/GlRenderBackend.h"
#include "platform/render/gl/GlWindow.h"
#include "platform/render/gl/OffscreenWindow.h"

using namespace platform;

namespace {

constexpr int kCacheWidth = 64;
constexpr int kCacheHeight = 96;
// programFile turns these names into file names, and the reports are compared with their count. A
// program added to the backend's cache has to be added here too.
constexpr const char* kPrograms[] = {"mesh", "sprite", "text"};
constexpr int kProgramCount = static_cast<int>(std::size(kPrograms));

std::vector<unsigned char> fileBytes(const std::filesystem::path& path) {
  std::vector<unsigned char> bytes;
  EXPECT_TRUE(sdf_cache::readFontFile(path, bytes)) << path;
  return bytes;
}

void writeBytes(const std::filesystem::path& path, const std::vector<unsigned char>& bytes) {
  // Truncating matters for the shortened contents: otherwise the old tail would stay in the file.
  // The stream closes at the end of the statement, before the next start reads the file.
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

// The key in a program file's header: after the magic, the byte order and the version.
std::uint64_t keyOf(const std::vector<unsigned char>& file) {
  std::uint64_t key = 0;
  // Copied out because the bytes have no alignment promised for a 64-bit value. The file must hold
  // at least 24 bytes, 16 before the key and 8 of it.
  std::memcpy(&key, file.data() + 16, sizeof key);
  return key;
}

class GlProgramCache : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    window = render_test::openOffscreenWindow(kCacheWidth, kCacheHeight, error);
    if (window == nullptr) {
      GTEST_SKIP() << "no OpenGL ES 3.0 context on this machine: " << error;
    }
    // Asked after the window is open, since the query needs a current context. OpenGL ES 3.0
    // allows a driver to offer no binary formats, and then there is nothing to cache.
    GLint formats = 0;
    gl::glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    if (formats <= 0) {
      GTEST_SKIP() << "this driver hands no linked programs back";
    }
    folder = std::filesystem::temp_directory_path() /
             ("squadrun-program-cache-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    // A lit box on a lit floor under a shadowing sun, and a label: every program draws.
    Object& eye = scene.createObject("Main Camera");
    eye.setTag("MainCamera");
    eye.transform().setPosition({0.0f, 4.0f, -5.0f});
    eye.transform().setEulerAngles({35.0f, 0.0f, 0.0f});
    eye.addComponent<Camera>().fog = false;
    Object& sun = scene.createObject("sun");
    sun.transform().setEulerAngles({60.0f, 20.0f, 0.0f});
    sun.addComponent<Light>().shadowStrength = 0.8f;
    for (const auto& [position, scale] :
         {std::pair{Vec3(0.0f, -0.5f, 0.0f), Vec3(10.0f, 1.0f, 10.0f)},
          std::pair{Vec3(0.0f, 0.5f, 0.0f), Vec3(1.0f)}}) {
      // The first pair is the floor with its top at y = 0, the second a unit box standing on it,
      // so the box's shadow falls on a surface in view.
      Object& box = scene.createObject("box");
      box.transform().setPosition(position);
      box.transform().setLocalScale(scale);
      MeshRenderer& renderer = box.addComponent<MeshRenderer>();
      renderer.mesh = builtinMesh("box");
      renderer.setSharedMaterial(Material::make({0.9f, 0.4f, 0.2f, 1.0f}));
    }
    Object& label = scene.createObject("label");
    label.transform().setPosition({0.0f, 0.5f, -0.51f});
    label.addComponent<TextLabel>().text = "64";
  }

  void TearDown() override { std::filesystem::remove_all(folder); }

  // Stands for one launch of the game. A failure is only recorded here, so callers have to check
  // for null before they use the backend.
  std::unique_ptr<gl::GlRenderBackend> start() {
    gl::GlRenderBackend::Settings settings{std::string(SR_SOURCE_DIR) + "/assets/shaders", 512};
    settings.programCacheFolder = folder.string();
    std::string error;
    auto backend = gl::GlRenderBackend::create(std::move(settings), error);
    EXPECT_NE(backend, nullptr) << error;
    return backend;
  }

  Image draw(gl::GlRenderBackend& backend) {
    backend.drawFrame(scene, kCacheWidth, kCacheHeight);
    Image image;
    EXPECT_TRUE(backend.capture(image));
    return image;
  }

  // The picture of a start that found no cache (and wrote every program).
  Image freshPicture() {
    // The backend is gone again on return, but its files stay in the folder for the test to spoil.
    // If the start failed, an empty image comes back instead of a null pointer being used.
    const auto first = start();
    EXPECT_NE(first, nullptr);
    return first != nullptr ? draw(*first) : Image{};
  }

  // A start after `spoil` did its worst to each program's file links them
  // all from source, draws `fresh` and writes them sound again.
  void expectRebuiltAfter(const std::function<void(const std::filesystem::path&)>& spoil,
                          const Image& fresh) {
    // All the files are spoiled before the one start, so its report must show 0 read and 3
    // rebuilt. As that start writes them again, the next call begins with usable files.
    for (const char* name : kPrograms) {
      spoil(gl::programFile(folder, name));
    }
    const auto spoiled = start();
    ASSERT_NE(spoiled, nullptr);
    EXPECT_EQ(spoiled->programCache().read, 0);
    EXPECT_EQ(spoiled->programCache().rebuilt, kProgramCount);
    EXPECT_EQ(draw(*spoiled).rgba, fresh.rgba);
  }

  void expectAllRead() {
    const auto next = start();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->programCache().read, kProgramCount);
  }

  std::unique_ptr<gl::GlWindow> window;
  std::filesystem::path folder;
  Scene scene;
};

TEST_F(GlProgramCache, TheFirstStartWritesEveryProgramAndTheNextReadsThemAndDrawsTheSame) {
  const auto first = start();
  ASSERT_NE(first, nullptr);
  const gl::ProgramCacheReport& written = first->programCache();
  EXPECT_EQ(written.rebuilt, kProgramCount);
  for (const char* name : kPrograms) {
    EXPECT_TRUE(std::filesystem::is_regular_file(gl::programFile(folder, name))) << name;
  }
  const Image fresh = draw(*first);

  // The first backend is still alive, so the programs read here can't rely on it having been
  // destroyed.
  const auto second = start();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->programCache().read, kProgramCount);
  EXPECT_EQ(second->programCache().rebuilt, 0);
  EXPECT_EQ(draw(*second).rgba, fresh.rgba);
}

TEST_F(GlProgramCache, ADamagedFileIsRebuiltAndTheGameDrawsTheSame) {
  // Each entry spoils another part. Flipping bits with a nonzero value is sure to change the byte;
  // 20 bytes end in the middle of the key, which runs from 16 to 24; byte 12 belongs to the
  // version and byte 16 is the first of the key.
  const std::vector<std::pair<const char*, std::function<void(std::vector<unsigned char>&)>>>
      damages = {
          {"a byte of the body flipped", [](auto& bytes) { bytes.back() ^= 0x5a; }},
          {"cut short", [](auto& bytes) { bytes.resize(bytes.size() / 2); }},
          {"cut inside the header", [](auto& bytes) { bytes.resize(20); }},
          {"empty", [](auto& bytes) { bytes.clear(); }},
          {"from another version", [](auto& bytes) { bytes[12] ^= 0x01; }},
          {"made from other sources or by another driver", [](auto& bytes) { bytes[16] ^= 0x01; }},
      };
  // Has to come before the loop, because it also writes the files that the damages are applied to.
  const Image fresh = freshPicture();
  for (const auto& [what, damage] : damages) {
    SCOPED_TRACE(what);
    expectRebuiltAfter(
        [&damage = damage](const std::filesystem::path& file) {
          std::vector<unsigned char> bytes = fileBytes(file);
          damage(bytes);
          writeBytes(file, bytes);
        },
        fresh);
  }
  expectAllRead();
}

TEST_F(GlProgramCache, ASoundFileThatTheDriverRefusesIsRebuilt) {
  // The file checks out, but what it holds is no program the driver made.
  const Image fresh = freshPicture();
  expectRebuiltAfter(
      [](const std::filesystem::path& file) {
        const std::uint64_t key = keyOf(fileBytes(file));
        // Read with the file's own key, to keep the real format and length. Written back through
        // writeProgramFile, the garbage gets a matching header, so it passes the file checks and
        // the driver is the one to turn it down.
        const std::optional<gl::ProgramBinary> held = gl::readProgramFile(file, key);
        ASSERT_TRUE(held.has_value());
        gl::ProgramBinary garbage{held->format,
                                  std::vector<unsigned char>(held->bytes.size(), 0x42)};
        std::string error;
        ASSERT_TRUE(gl::writeProgramFile(file, key, garbage, error)) << error;
      },
      fresh);
  expectAllRead();
}

TEST_F(GlProgramCache, ProgramFilesAreReadBackOnlyForTheirOwnKey) {
  const std::filesystem::path file = gl::programFile(folder, "probe");
  const gl::ProgramBinary binary{7, {1, 2, 3, 4, 5}};
  const std::uint64_t key = gl::programKey("driver", "vertex", "fragment");
  std::string error;
  // SetUp removed the folder and no backend has been started here, so writing the file has to
  // create the folder too.
  ASSERT_TRUE(gl::writeProgramFile(file, key, binary, error)) << error;
  const std::optional<gl::ProgramBinary> back = gl::readProgramFile(file, key);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->format, 7u);
  EXPECT_EQ(back->bytes, binary.bytes);
  // Any change to the driver or to either source is another key.
  for (const std::uint64_t other : {gl::programKey("driver 2", "vertex", "fragment"),
                                    gl::programKey("driver", "vertex ", "fragment"),
                                    gl::programKey("driver", "vertex", "fragment2"),
                                    gl::programKey("drive", "rvertex", "fragment")}) {
    // The last pair joins to the same text as the original, "drive" + "rvertex" and "driver" +
    // "vertex", so the key has to take in where one part ends and the next begins.
    EXPECT_NE(other, key);
    EXPECT_FALSE(gl::readProgramFile(file, other).has_value());
  }
  // A file that doesn't exist gives an empty result, just as a wrong key does.
  EXPECT_FALSE(gl::readProgramFile(folder / "missing.glprogram", key).has_value());
}

}  // namespace
