/*
 * Builds frames from a small scene and checks the vertices that world-space text labels leave in
 * them. The fixture holds a scene with one camera, a frame builder with the label font and the
 * frame it fills; a test adds labels, calls build and reads positions, colours and counts from
 * that frame. Glyphs take four vertices each, so vertex indices tell glyphs and labels apart. The
 * tests cover placement, size, draw order, culling, fading under an interface band and the
 * registered fields.
 */
#include <gtest/gtest.h>

#include "LabelFont.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Core.h"
#include "platform/render/FrameBuilder.h"
#include "platform/render/RenderComponents.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/WorldLabelCeiling.h"

using namespace platform;

namespace text_label_test {

constexpr int kWidth = 540;
constexpr int kHeight = 960;

// A camera at z = -10 looking along +z, as the game's camera looks down the track.
class TextLabelTest : public ::testing::Test {
 protected:
  TextLabelTest() {
    Object& eye = scene.createObject("Main Camera");
    eye.setTag("MainCamera");
    eye.transform().setPosition({0.0f, 0.0f, -10.0f});
    camera = &eye.addComponent<Camera>();
    camera->fog = false;
    builder.setFont(&render_test::labelFont());
  }

  TextLabel& label(const char* text, const Vec3& position, float size = 1.0f) {
    Object& o = scene.createObject("Label");
    o.transform().setPosition(position);
    TextLabel& l = o.addComponent<TextLabel>();
    l.text = text;
    l.fontSize = size;
    return l;
  }

  // Refills the one shared frame, so a reference kept from an earlier call shows the latest build.
  const FrameData& build() {
    builder.build(scene, kWidth, kHeight, frame);
    EXPECT_EQ(frame.labels.size() % 4, 0u);
    return frame;
  }

  // Averages the corner positions; `count` must not be zero and the range must lie within the
  // labels.
  Vec3 center(std::size_t firstVertex, std::size_t count) const {
    Vec3 sum(0.0f);
    for (std::size_t i = firstVertex; i < firstVertex + count; ++i) {
      sum += frame.labels[i].position;
    }
    return sum / static_cast<float>(count);
  }

  Scene scene;
  Camera* camera = nullptr;
  FrameBuilder builder;
  FrameData frame;
};

TEST_F(TextLabelTest, StandsInItsObjectsPlaneAtItsPlaceReadingLeftToRight) {
  TextLabel& l = label("×12", {1.0f, 2.0f, 5.0f}, 0.5f);
  const FrameData& f = build();
  // Three characters of four vertices each: the first glyph is vertices 0 to 3, the last 8 to 11.
  ASSERT_EQ(f.labels.size(), 12u);
  EXPECT_EQ(f.drawnLabels, 1u);
  for (const TextVertex& v : f.labels) {
    EXPECT_FLOAT_EQ(v.position.z, 5.0f);
  }
  const Vec3 middle = center(0, f.labels.size());
  EXPECT_NEAR(middle.x, 1.0f, 0.1f);
  EXPECT_NEAR(middle.y, 2.0f, 0.1f);
  const float aspect = float(kWidth) / float(kHeight);
  const float first = camera->worldToViewportPoint(center(0, 4), aspect).x;
  const float last = camera->worldToViewportPoint(center(8, 4), aspect).x;
  EXPECT_LT(first, last) << "the camera reads it the right way round";

  // Turned a quarter about y, it faces the camera's right: its glyphs line up along z.
  l.transform().setEulerAngles({0.0f, 90.0f, 0.0f});
  build();
  for (const TextVertex& v : frame.labels) {
    EXPECT_NEAR(v.position.x, 1.0f, 1e-4f);
  }
}

TEST_F(TextLabelTest, GrowsWithItsFontSizeAndItsObjectsScale) {
  TextLabel& l = label("8", {0.0f, 0.0f, 5.0f});
  build();
  // Vertices 0 and 2 are opposite corners of the quad, bottom and top, so their difference is its
  // height.
  const float height = frame.labels[2].position.y - frame.labels[0].position.y;
  EXPECT_GT(height, 0.5f);
  l.fontSize = 2.0f;
  build();
  EXPECT_NEAR(frame.labels[2].position.y - frame.labels[0].position.y, 2.0f * height, 1e-4f);
  // Back to size 1 before scaling, so that the factor of 3 comes from the object alone and not
  // from both.
  l.fontSize = 1.0f;
  l.transform().setLocalScale(Vec3(3.0f));
  build();
  EXPECT_NEAR(frame.labels[2].position.y - frame.labels[0].position.y, 3.0f * height, 1e-4f);
}

TEST_F(TextLabelTest, SortsFarToNearAndLeavesOutWhatIsNotSeen) {
  label("1", {0.0f, 0.0f, 5.0f});
  label("2", {0.0f, 0.0f, 20.0f});
  label("3", {0.0f, 0.0f, 10.0f});
  label("4", {0.0f, 0.0f, -30.0f});  // behind the camera
  label("", {0.0f, 0.0f, 8.0f});     // nothing to say
  label("5", {0.0f, 0.0f, 8.0f}).object().setActive(false);
  label("6", {0.0f, 0.0f, 8.0f}).color.w = 0.0f;
  const FrameData& f = build();
  // Only the label behind the camera counts as culled. The empty, the inactive and the fully clear
  // ones appear in neither count.
  EXPECT_EQ(f.drawnLabels, 3u);
  EXPECT_EQ(f.culledLabels, 1u);
  ASSERT_EQ(f.labels.size(), 12u);
  // Each label is a single digit, so labels begin at vertices 0, 4 and 8. Far ones come first so
  // that nearer ones blend over them.
  EXPECT_FLOAT_EQ(f.labels[0].position.z, 20.0f);
  EXPECT_FLOAT_EQ(f.labels[4].position.z, 10.0f);
  EXPECT_FLOAT_EQ(f.labels[8].position.z, 5.0f);
}

TEST_F(TextLabelTest, StaysUnderAnInterfaceCeilingAndFadesInJustBelowIt) {
  // A band across the top of the screen, 200 pixels deep (a canvas unit is
  // half a pixel here), whose labels must not mix with the far world's.
  constexpr float kEdge = 760.0f;  // screen pixels from the bottom
  constexpr float kFadePixels = 40.0f;
  Object& canvas = scene.createObject("Canvas");
  canvas.addComponent<Canvas>();
  Object& band = scene.createObject("Band", &canvas);
  auto& rect = band.addComponent<RectTransform>();
  // Anchors and pivot all sit at the bottom left, so the position below is measured from the
  // bottom of the screen: 1520 units are 760 pixels, and 400 units more reach the top at 960.
  rect.anchorMin = rect.anchorMax = rect.pivot = Vec2(0.0f);
  rect.anchoredPosition = {0.0f, 2.0f * kEdge};
  rect.sizeDelta = {1080.0f, 400.0f};
  band.addComponent<WorldLabelCeiling>().fade = 2.0f * kFadePixels;

  // The world height at which a label's top stands `pixels` from the bottom
  // of the screen, 20 units ahead of the camera.
  constexpr float kDistance = 20.0f;
  // Half the height the camera sees at that distance; the labels stand at z = 10 and the camera at
  // z = -10.
  const float halfHeight = kDistance * std::tan(glm::radians(camera->fieldOfView * 0.5f));
  const float labelHalf = 0.5f * render_test::labelFont().measure("8").y;
  const auto topAt = [&](float pixels) {
    // Pixels become a range of -1 to 1 and then world units. Pixel 760 of 960 gives about 0.583 of
    // the half height; taking off half a line puts the label's top there and not its middle.
    return (pixels / float(kHeight) * 2.0f - 1.0f) * halfHeight - labelHalf;
  };
  // Side by side, so that each is told by its x.
  label("7", {-3.0f, topAt(kEdge + 30.0f), 10.0f});              // among the band's words
  // Its top is 20 pixels under the edge, halfway through a fade of 40, hence an alpha of about
  // 128.
  label("8", {0.0f, topAt(kEdge - 0.5f * kFadePixels), 10.0f});  // coming into view
  label("9", {3.0f, topAt(kEdge - 2.0f * kFadePixels), 10.0f});  // well under it
  const auto alphaAt = [&](float x) {
    for (const TextVertex& v : frame.labels) {
      // The labels stand 3 units apart, so a reach of 1 cannot pick up a neighbour. Alpha is the
      // top byte of the packed colour, and -1 means that no vertex was found there.
      if (std::abs(v.position.x - x) < 1.0f) {
        return static_cast<int>(v.color >> 24);
      }
    }
    return -1;
  };

  build();
  EXPECT_EQ(frame.drawnLabels, 2u);
  EXPECT_EQ(frame.culledLabels, 1u) << "the label whose top is inside the band";
  EXPECT_NEAR(alphaAt(0.0f), 128, 3) << "halfway through the fade, half as strong";
  EXPECT_EQ(alphaAt(3.0f), 255);
  for (std::size_t i = 0; i < frame.labels.size(); ++i) {
    EXPECT_EQ(frame.labels[i].outlineColor >> 24, frame.labels[i].color >> 24)
        << "a label's outline fades with it, vertex " << i;
  }

  band.setActive(false);
  build();
  EXPECT_EQ(frame.drawnLabels, 3u) << "a band that is not shown holds nothing back";
  EXPECT_EQ(alphaAt(-3.0f), 255);
  EXPECT_EQ(alphaAt(0.0f), 255);
}

TEST_F(TextLabelTest, KnownToSceneDataWithTheFieldsOfEveryText) {
  // Registering comes before the lookup, so this test does not depend on another having done it.
  registerRenderComponents();
  const ComponentType* type = ComponentRegistry::global().find("TextLabel");
  ASSERT_NE(type, nullptr);
  // Scene data refers to fields by these strings, so renaming one breaks the scenes that use it.
  for (const char* field : {"text", "color", "fontSize", "alignment", "outline", "outlineColor"}) {
    EXPECT_NE(type->field(field), nullptr) << field;
  }
  EXPECT_TRUE(type->isA(componentType<Text>())) << "game code holds it as a Ref<Text>";
  const TextLabel fresh;
  EXPECT_FLOAT_EQ(fresh.fontSize, 1.0f) << "a world unit, not the interface's 64";
}

}  // namespace text_label_test
