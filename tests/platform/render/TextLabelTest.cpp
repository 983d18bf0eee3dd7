#include <gtest/gtest.h>

#include "LabelFont.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Core.h"
#include "platform/render/FrameBuilder.h"
#include "platform/render/RenderComponents.h"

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

  const FrameData& build() {
    builder.build(scene, kWidth, kHeight, frame);
    EXPECT_EQ(frame.labels.size() % 4, 0u);
    return frame;
  }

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
  const float height = frame.labels[2].position.y - frame.labels[0].position.y;
  EXPECT_GT(height, 0.5f);
  l.fontSize = 2.0f;
  build();
  EXPECT_NEAR(frame.labels[2].position.y - frame.labels[0].position.y, 2.0f * height, 1e-4f);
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
  EXPECT_EQ(f.drawnLabels, 3u);
  EXPECT_EQ(f.culledLabels, 1u);
  ASSERT_EQ(f.labels.size(), 12u);
  EXPECT_FLOAT_EQ(f.labels[0].position.z, 20.0f);
  EXPECT_FLOAT_EQ(f.labels[4].position.z, 10.0f);
  EXPECT_FLOAT_EQ(f.labels[8].position.z, 5.0f);
}

TEST_F(TextLabelTest, KnownToSceneDataWithTheFieldsOfEveryText) {
  registerRenderComponents();
  const ComponentType* type = ComponentRegistry::global().find("TextLabel");
  ASSERT_NE(type, nullptr);
  for (const char* field : {"text", "color", "fontSize", "alignment", "outline", "outlineColor"}) {
    EXPECT_NE(type->field(field), nullptr) << field;
  }
  EXPECT_TRUE(type->isA(componentType<Text>())) << "game code holds it as a Ref<Text>";
  const TextLabel fresh;
  EXPECT_FLOAT_EQ(fresh.fontSize, 1.0f) << "a world unit, not the interface's 64";
}

}  // namespace text_label_test
