#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb/stb_image.h>

#include "app/GameRuntime.h"
#include "app/SimCommand.h"
#include "app/support/TrackAssets.h"
#include "platform/core/Core.h"
#include "platform/render/SdfFont.h"
#include "platform/store/support/TempFolder.h"

namespace {

using platform::Vec2;
using platform::Vec4;

using apptest::kAssets;

// The opaque colours showcase.json gives its HUD bar (#1b2a4e) and its bottom
// panel (#283a73), which the screenshot looks for where the anchors put them.
constexpr platform::Vec4 kShowcaseBarColor{0.106f, 0.165f, 0.306f, 1.0f};
constexpr platform::Vec4 kShowcasePanelColor{0.157f, 0.227f, 0.451f, 1.0f};

// A PNG as `squadrun sim --screenshot` wrote it, read back.
struct Picture {
  int width = 0;
  int height = 0;
  std::unique_ptr<unsigned char, void (*)(void*)> pixels{nullptr, stbi_image_free};

  // The colour at a point of the showcase's canvas (canvas units from the
  // bottom left; the canvas is 1080 wide on these portrait screens).
  [[nodiscard]] Vec4 at(Vec2 canvas) const {
    const float scale = static_cast<float>(width) / 1080.0f;
    const int x = static_cast<int>(canvas.x * scale);
    const int y = height - 1 - static_cast<int>(canvas.y * scale);
    const unsigned char* p =
        pixels.get() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                        static_cast<std::size_t>(x)) *
                           4;
    return Vec4(p[0], p[1], p[2], p[3]) / 255.0f;
  }

  // The darkest and brightest luminance over a canvas rectangle.
  [[nodiscard]] Vec2 luminanceRange(Vec2 min, Vec2 max) const {
    Vec2 range(1.0f, 0.0f);
    const float step = 1080.0f / static_cast<float>(width);
    for (float y = min.y; y < max.y; y += step) {
      for (float x = min.x; x < max.x; x += step) {
        const Vec4 c = at({x, y});
        const float l = 0.2126f * c.x + 0.7152f * c.y + 0.0722f * c.z;
        range = {std::min(range.x, l), std::max(range.y, l)};
      }
    }
    return range;
  }
};

bool near(const Vec4& a, const Vec4& b) {
  const float tolerance = 3.0f / 255.0f;
  return std::abs(a.x - b.x) <= tolerance && std::abs(a.y - b.y) <= tolerance &&
         std::abs(a.z - b.z) <= tolerance;
}

// The showcase screenshot at 9:16 and at 9:19.5: the bottom panel stays at the
// bottom and the top bar at the top of either screen, where their anchors put them.
TEST(Screenshot, TheSimCommandDrawsTheShowcasesWidgetsWhereTheirAnchorsPutThem) {
  for (const int height : {640, 780}) {
    SCOPED_TRACE(height);
    store_test::TempFolder data;
    app::Options options;
    options.command = app::Options::Command::Sim;
    options.dataDir = data.path().string();
    options.scenePath = (kAssets / "scenes" / "showcase.json").string();
    options.seconds = 1.0;
    options.windowWidth = 360;
    options.windowHeight = height;
    options.screenshotPath = (data / "showcase.png").string();
    ASSERT_EQ(app::runSim(options, kAssets), 0);

    Picture shot;
    int channels = 0;
    shot.pixels.reset(
        stbi_load(options.screenshotPath.c_str(), &shot.width, &shot.height, &channels, 4));
    ASSERT_NE(shot.pixels, nullptr) << stbi_failure_reason();
    ASSERT_EQ(shot.width, 360);
    ASSERT_EQ(shot.height, height);
    const float canvasHeight = static_cast<float>(height) * 1080.0f / 360.0f;

    // The panel spans 60..1020 across and 60..580 up, whatever the height.
    EXPECT_TRUE(near(shot.at({100, 370}), kShowcasePanelColor));
    EXPECT_TRUE(near(shot.at({990, 80}), kShowcasePanelColor));
    EXPECT_FALSE(near(shot.at({30, 300}), kShowcasePanelColor)) << "the margin beside it";
    // The bar spans the top 220 units of the canvas, which is taller on the taller screen.
    EXPECT_TRUE(near(shot.at({540, canvasHeight - 200}), kShowcaseBarColor));
    EXPECT_FALSE(near(shot.at({540, canvasHeight - 240}), kShowcaseBarColor));
    if (canvasHeight > 1920.0f) {
      EXPECT_FALSE(near(shot.at({540, 1920 - 200}), kShowcaseBarColor));
    }
    // The title's letters: white, outlined in black, on the panel.
    const Vec2 title = shot.luminanceRange({90, 400}, {990, 550});
    EXPECT_LT(title.x, 0.1f);
    EXPECT_GT(title.y, 0.9f);
  }
}

// A damaged font atlas in the data folder: the game bakes the font again,
// draws its letters, and leaves a sound atlas for the next start.
TEST(Screenshot, LettersAreDrawnWhenTheCachedFontAtlasIsDamaged) {
  store_test::TempFolder data;
  app::Options options;
  options.command = app::Options::Command::Sim;
  options.dataDir = data.path().string();
  options.scenePath = (kAssets / "scenes" / "showcase.json").string();
  options.seconds = 0.1;
  options.windowWidth = 360;
  options.windowHeight = 640;
  options.screenshotPath = (data / "showcase.png").string();
  const std::filesystem::path atlas = app::fontAtlasFileOf(options);
  ASSERT_EQ(atlas.parent_path().parent_path(), data.path());
  std::filesystem::create_directories(atlas.parent_path());
  std::ofstream(atlas, std::ios::binary) << "SRSDFATL and then nothing that makes sense";
  ASSERT_EQ(app::runSim(options, kAssets), 0);

  Picture shot;
  int channels = 0;
  shot.pixels.reset(
      stbi_load(options.screenshotPath.c_str(), &shot.width, &shot.height, &channels, 4));
  ASSERT_NE(shot.pixels, nullptr) << stbi_failure_reason();
  const Vec2 title = shot.luminanceRange({90, 400}, {990, 550});
  EXPECT_LT(title.x, 0.1f) << "the title's outline";
  EXPECT_GT(title.y, 0.9f) << "the title's letters";

  std::string error;
  platform::SdfFont::CacheUse use{};
  EXPECT_NE(platform::SdfFont::loadCached({}, atlas, error, &use), nullptr) << error;
  EXPECT_EQ(use, platform::SdfFont::CacheUse::Read);
}

}  // namespace
