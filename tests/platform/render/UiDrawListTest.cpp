/*
 * Builds the interface part of a frame from canvas elements and checks the resulting quads in
 * screen pixels. element and image place rectangles under one canvas, build refills the shared
 * frame, and boundsOf and expectQuad turn its vertices back into rectangles. Each drawn image or
 * glyph is one quad of four vertices, so quad n starts at vertex 4n. The tests cover layout, safe
 * margins, partial fills, button tints, text alignment and shrinking, and drawing without a font.
 */
#include <gtest/gtest.h>

#include "LabelFont.h"
#include "platform/core/Core.h"
#include "platform/render/ColorPack.h"
#include "platform/render/FrameBuilder.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

using namespace platform;

namespace {

// A canvas on a 540 x 960 screen: half the reference, so one canvas unit is
// half a pixel. No camera: the interface is drawn without one.
class UiDrawListTest : public ::testing::Test {
 protected:
  UiDrawListTest() : canvas(scene.createObject("Canvas")) {
    canvas.addComponent<Canvas>();
    builder.setFont(&render_test::labelFont());
  }

  // An element pinned at the bottom left by its own bottom left corner.
  Object& element(const char* name, Vec2 position, Vec2 size, Object* parent = nullptr) {
    // Without a parent the element goes directly under the canvas, after the siblings created
    // before it.
    Object& o = scene.createObject(name, parent != nullptr ? parent : &canvas);
    auto& rt = o.addComponent<RectTransform>();
    rt.anchorMin = rt.anchorMax = rt.pivot = Vec2(0.0f);
    rt.anchoredPosition = position;
    rt.sizeDelta = size;
    return o;
  }

  UiImage& image(const char* name, Vec2 position, Vec2 size, const Vec4& color) {
    UiImage& i = element(name, position, size).addComponent<UiImage>();
    i.color = color;
    return i;
  }

  // Returns the frame's own list, which the next build overwrites: read what is needed from one
  // result before asking for another. The last value of Screen holds the safe margins in pixels.
  const std::vector<TextVertex>& build(const Screen& screen = Screen{540, 960, Vec4(0.0f)}) {
    builder.build(scene, screen, frame);
    EXPECT_EQ(frame.ui.size() % 4, 0u);
    return frame.ui;
  }

  Scene scene;
  Object& canvas;
  FrameBuilder builder;
  FrameData frame;
};

// Starts inverted, so the first point added sets both corners; with no points it stays inverted.
struct Bounds {
  Vec2 min{1e9f};
  Vec2 max{-1e9f};
  void add(const Vec3& p) {
    min = glm::min(min, Vec2(p));
    max = glm::max(max, Vec2(p));
  }
};

Bounds boundsOf(const std::vector<TextVertex>& vertices, std::size_t first = 0,
                std::size_t count = std::size_t(-1)) {
  Bounds b;
  // Compares i - first and not first + count, because the default count is the largest size_t and
  // the sum would wrap around.
  for (std::size_t i = first; i < vertices.size() && i - first < count; ++i) {
    b.add(vertices[i].position);
  }
  return b;
}

void expectQuad(const std::vector<TextVertex>& ui, std::size_t quad, Vec2 min, Vec2 max) {
  // Keeps the range inside the list. A failure here leaves only this helper, and the calling test
  // goes on.
  ASSERT_LE((quad + 1) * 4, ui.size());
  const Bounds b = boundsOf(ui, quad * 4, 4);
  EXPECT_NEAR(b.min.x, min.x, 1e-3f);
  EXPECT_NEAR(b.min.y, min.y, 1e-3f);
  EXPECT_NEAR(b.max.x, max.x, 1e-3f);
  EXPECT_NEAR(b.max.y, max.y, 1e-3f);
}

TEST_F(UiDrawListTest, DrawsImagesInTheirColourWhereTheLayoutPutsThemWithoutACamera) {
  const Vec4 panel{0.2f, 0.3f, 0.6f, 0.9f};
  image("Panel", {100, 200}, {400, 300}, panel);
  const auto& ui = build();
  EXPECT_FALSE(frame.hasCamera);
  ASSERT_EQ(ui.size(), 4u);
  // Canvas units are halved: (100, 200) with size 400 x 300 covers pixels 50 to 250 across and 100
  // to 250 up.
  expectQuad(ui, 0, {50, 100}, {250, 250});
  for (const TextVertex& v : ui) {
    EXPECT_EQ(v.color, packColor(panel));
    EXPECT_EQ(v.uv, render_test::labelFont().solidUv()) << "flat: the atlas's solid texels";
  }
  // The safe margins of a notched screen move what stands inside a SafeArea.
  Object& safe = scene.createObject("Safe", &canvas);
  auto& rt = safe.addComponent<RectTransform>();
  // Anchored to opposite corners with no extra size, the object fills its parent, so only the safe
  // margins move its corner.
  rt.anchorMin = Vec2(0.0f);
  rt.anchorMax = Vec2(1.0f);
  rt.sizeDelta = Vec2(0.0f);
  safe.addComponent<SafeArea>();
  // Passing false keeps the panel's own offsets, so it shifts with its new parent and does not
  // hold its old place on the screen.
  scene.find("Panel")->setParent(&safe, false);
  build(Screen{540, 960, Vec4(30.0f, 40.0f, 0.0f, 0.0f)});
  // Margins of 30 on the left and 40 at the bottom move the corner from (50, 100) to (80, 140);
  // the size stays the same.
  expectQuad(frame.ui, 0, {80, 140}, {280, 290});
}

TEST_F(UiDrawListTest, AFillFractionOutsideZeroToOneDrawsTheNearestEnd) {
  struct Case {
    float amount;
    UiImage::FillFrom from;
    bool drawn;
    Vec2 min;
    Vec2 max;
  };
  // The image spans 50..250 x 100..200 pixels.
  const Case cases[] = {
      {1.5f, UiImage::FillFrom::Left, true, {50, 100}, {250, 200}},
      {-0.2f, UiImage::FillFrom::Left, false, {}, {}},
      {0.0f, UiImage::FillFrom::Top, false, {}, {}},
      {0.5f, UiImage::FillFrom::Left, true, {50, 100}, {150, 200}},
      {0.5f, UiImage::FillFrom::Right, true, {150, 100}, {250, 200}},
      {0.25f, UiImage::FillFrom::Bottom, true, {50, 100}, {250, 125}},
      {0.25f, UiImage::FillFrom::Top, true, {50, 175}, {250, 200}},
  };
  UiImage& bar = image("Bar", {100, 200}, {400, 200}, Vec4(1.0f));
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.amount << " from " << static_cast<int>(c.from));
    bar.fillAmount = c.amount;
    bar.fillFrom = static_cast<std::int32_t>(c.from);
    const auto& ui = build();
    // An empty bar leaves no quad at all, not one of zero width.
    if (!c.drawn) {
      EXPECT_TRUE(ui.empty());
      continue;
    }
    ASSERT_EQ(ui.size(), 4u);
    expectQuad(ui, 0, c.min, c.max);
  }
}

TEST_F(UiDrawListTest, APressedButtonShowsItsPressedTintAndDrawingFollowsTheHierarchy) {
  UiImage& back = image("Back", {0, 0}, {1080, 1920}, {0.0f, 0.0f, 0.0f, 0.5f});
  // A child of the background, so it is drawn after it and over it. Its button tints the image on
  // the same object.
  Object& start = element("StartButton", {340, 800}, {400, 200}, &back.object());
  UiImage& face = start.addComponent<UiImage>();
  face.color = {0.2f, 0.8f, 0.4f, 1.0f};
  Button& button = start.addComponent<Button>();
  button.pressedTint = {0.5f, 0.5f, 0.5f, 1.0f};
  image("Hidden", {0, 0}, {100, 100}, Vec4(1.0f)).object().setActive(false);
  image("Off", {0, 0}, {100, 100}, Vec4(1.0f)).setEnabled(false);
  image("Clear", {0, 0}, {100, 100}, Vec4(1.0f, 1.0f, 1.0f, 0.0f));

  const auto& idle = build();
  // Two quads remain, the background at vertex 0 and the button's face at vertex 4.
  ASSERT_EQ(idle.size(), 8u) << "hidden, switched-off and clear images draw nothing";
  EXPECT_EQ(idle[0].color, packColor(back.color)) << "parents under their children";
  EXPECT_EQ(idle[4].color, packColor(face.color));
  button.setPressed(true);
  // `idle` refers to the same list, so from here on it shows this build too.
  const auto& pressed = build();
  ASSERT_EQ(pressed.size(), 8u);
  // The tint multiplies the image's colour channel by channel: a green of 0.8 becomes 0.4.
  EXPECT_EQ(pressed[4].color, packColor(face.color * button.pressedTint));
  button.setEnabled(false);  // a button that stops is no longer pressed
  EXPECT_EQ(build()[4].color, packColor(face.color));
}

TEST_F(UiDrawListTest, SetsTextInItsRectangleAsItsAlignmentSaysAtItsScale) {
  // 600 x 200 canvas units at (200, 400): 300 x 100 pixels at (100, 200).
  Object& label = element("Money", {200, 400}, {600, 200});
  UiText& text = label.addComponent<UiText>();
  text.text = "1234";
  text.fontSize = 100.0f;  // 50 pixels
  text.color = {1.0f, 0.9f, 0.2f, 1.0f};
  // The margin around the ink, scaled from the baked glyph height to the 50 pixels drawn here.
  const float spread = 50.0f * SdfFont::kSpread / SdfFont::kPixelHeight;
  const float width = render_test::labelFont().measure("1234").x * 50.0f;
  struct Case {
    Text::Align align;
    float left;
  };
  // The rectangle spans 100 to 400 pixels: text starts at its left edge, at half its width before
  // the middle at 250, or at its full width before the right edge.
  for (const Case c :
       {Case{Text::Align::Left, 100.0f}, Case{Text::Align::Center, 250.0f - width / 2},
        Case{Text::Align::Right, 400.0f - width}}) {
    SCOPED_TRACE(static_cast<int>(c.align));
    text.alignment = static_cast<std::int32_t>(c.align);
    const auto& ui = build();
    ASSERT_EQ(ui.size(), 16u);
    const Bounds b = boundsOf(ui);
    EXPECT_NEAR(b.min.x, c.left - spread, 8.0f);
    EXPECT_NEAR(b.max.x, c.left + width + spread, 8.0f);
    EXPECT_NEAR((b.min.y + b.max.y) * 0.5f, 250.0f, 5.0f) << "centred in the rectangle's height";
    EXPECT_EQ(ui[0].color, packColor(text.color));
    // 0.5 is the glyph's own edge in the distance field; a lower value reaches further out, which
    // is where the outline shows.
    EXPECT_LT(ui[0].outlineEdge, 0.5f) << "outlined";
  }
  const float height = boundsOf(frame.ui).max.y - boundsOf(frame.ui).min.y;
  label.transform().setLocalScale({0.5f, 0.5f, 1.0f});
  const float scaled = boundsOf(build()).max.y - boundsOf(frame.ui).min.y;
  EXPECT_NEAR(scaled, height * 0.5f, 0.5f) << "a panel's scale tween scales its text";
  text.outline = 0.0f;
  EXPECT_FLOAT_EQ(build()[0].outlineEdge, 0.5f);
  text.text.clear();
  EXPECT_TRUE(build().empty());
}

TEST_F(UiDrawListTest, TextThatShrinksToFitStaysInsideItsRectangleAndShortTextKeepsItsSize) {
  // 200 x 100 canvas units: 100 x 50 pixels at (50, 100), centred at x 100.
  Object& label = element("Level", {100, 200}, {200, 100});
  UiText& text = label.addComponent<UiText>();
  text.fontSize = 80.0f;  // 40 pixels
  text.outline = 0.0f;
  // Builds anew on each call, so it measures the text as it is set at that moment. The width
  // includes the margin around the glyphs.
  const auto widthOf = [&] {
    const Bounds b = boundsOf(build());
    return b.max.x - b.min.x;
  };
  text.text = "27";
  const float shortWidth = widthOf();
  text.text = "2147483647";
  const float longWidth = widthOf();
  // The advance width in pixels at the full size of 40, without margins; this is what shrinking
  // compares with the rectangle's 100.
  const float measured = render_test::labelFont().measure(text.text).x * 40.0f;
  ASSERT_GT(measured, 100.0f) << "ten digits are wider than the rectangle";

  text.shrinkToFit = true;
  const Bounds fitted = boundsOf(build());
  const float spread = 40.0f * SdfFont::kSpread / SdfFont::kPixelHeight;
  // The margins may stick out of the rectangle. At the reduced size they are narrower than this
  // full-size spread, which makes it a limit and not an exact value.
  EXPECT_GE(fitted.min.x, 50.0f - spread);
  EXPECT_LE(fitted.max.x, 150.0f + spread);
  EXPECT_NEAR((fitted.min.x + fitted.max.x) * 0.5f, 100.0f, 2.0f) << "still centred";
  // Ink and margins shrink by the same factor, 100 / measured, so the whole drawn width does too.
  EXPECT_NEAR(fitted.max.x - fitted.min.x, longWidth * 100.0f / measured, 0.5f)
      << "drawn smaller by just what makes its measured width the rectangle's";
  text.text = "27";
  EXPECT_NEAR(widthOf(), shortWidth, 1e-3f) << "text that fits is never enlarged";
}

TEST_F(UiDrawListTest, WithoutAFontImagesStillDraw) {
  image("Panel", {0, 0}, {100, 100}, Vec4(1.0f));
  element("Label", {0, 0}, {100, 100}).addComponent<UiText>().text = "12";
  // A null font is allowed: text is left out and the image's one quad remains.
  builder.setFont(nullptr);
  EXPECT_EQ(build().size(), 4u);
}

}  // namespace
