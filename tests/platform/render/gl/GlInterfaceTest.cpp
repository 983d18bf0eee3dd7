/*
 * Draws the canvas interface and text labels in the world offscreen and checks the pixels. SetUp
 * readies a window, a backend, a camera and one canvas; tests hang elements under that canvas by
 * their anchors or place boxes and labels in the world, and draw() turns the scene into an Image.
 * Panels are sampled at canvas points through at(), while text is judged by the darkest and
 * brightest luminance of a region or by counting white pixels. Tests of backend settings draw the
 * same scene with two backends and compare the pictures byte for byte.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "platform/core/Core.h"
#include "platform/render/Image.h"
#include "platform/render/RenderComponents.h"
#include "platform/render/gl/GlRenderBackend.h"
#include "platform/render/gl/GlWindow.h"
#include "platform/render/gl/OffscreenWindow.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

using namespace platform;

namespace gl_interface_test {

// A quarter of the reference: one canvas unit is a quarter pixel.
constexpr int kWidth = 270;
// 480 pixels stand for 1920 canvas units, the same quarter as across, so width and height agree on
// the canvas scale.
constexpr int kHeight = 480;
const Vec4 kSky{0.2f, 0.4f, 0.8f, 1.0f};
const Vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
const Vec4 kBlack{0.0f, 0.0f, 0.0f, 1.0f};

Vec4 rgba(std::uint32_t pixel) {
  return Vec4(static_cast<float>(pixel & 0xffu), static_cast<float>((pixel >> 8) & 0xffu),
              static_cast<float>((pixel >> 16) & 0xffu), static_cast<float>(pixel >> 24)) /
         255.0f;
}

// Weighs the channels by how bright they look, with weights that add up to 1: black gives 0 and
// white 1, the red of the boxes about 0.27 and the sky about 0.39. The limits in the text tests
// are set around these values.
float luminance(const Vec4& c) {
  return 0.2126f * c.x + 0.7152f * c.y + 0.0722f * c.z;
}

// Alpha is left out, and each channel may be two 8-bit steps off by default, which covers
// rounding.
bool near(const Vec4& a, const Vec4& b, float tolerance = 2.5f / 255.0f) {
  return std::abs(a.x - b.x) <= tolerance && std::abs(a.y - b.y) <= tolerance &&
         std::abs(a.z - b.z) <= tolerance;
}

// The interface and world labels drawn offscreen on Mesa's software GL.
class GlInterface : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    window = render_test::openOffscreenWindow(kWidth, kHeight, error);
    if (window == nullptr) {
      GTEST_SKIP() << "no OpenGL ES 3.0 context on this machine: " << error;
    }
    backend =
        gl::GlRenderBackend::create({std::string(SR_SOURCE_DIR) + "/assets/shaders", 512}, error);
    ASSERT_NE(backend, nullptr) << error;
    Object& eye = scene.createObject("Main Camera");
    eye.setTag("MainCamera");
    eye.transform().setPosition({0.0f, 0.0f, -6.0f});
    // The scene owns the camera and the canvas object; these plain pointers own nothing and hold
    // only as long as the scene does.
    camera = &eye.addComponent<Camera>();
    camera->backgroundColor = kSky;
    camera->fog = false;
    canvas = &scene.createObject("Canvas");
    canvas->addComponent<Canvas>();
  }

  // An element by its anchors, stretched over them with a margin of `inset` canvas units.
  Object& element(const char* name, Vec2 anchorMin, Vec2 anchorMax, float inset = 0.0f,
                  Object* parent = nullptr) {
    // Without a parent the element goes straight under the canvas. With one, its anchors are
    // fractions of that parent's rectangle, as for the fill inside its bar.
    Object& o = scene.createObject(name, parent != nullptr ? parent : canvas);
    auto& rt = o.addComponent<RectTransform>();
    rt.anchorMin = anchorMin;
    rt.anchorMax = anchorMax;
    // On stretched anchors sizeDelta is added to the anchored size, so an inset of 10 takes 20 off
    // each dimension and 0 fills the anchored area exactly.
    rt.sizeDelta = Vec2(-2.0f * inset);
    return o;
  }

  Object& box(const Vec3& position, const Vec4& color, const Vec3& scale = Vec3(1.0f)) {
    Object& o = scene.createObject("box");
    o.transform().setPosition(position);
    o.transform().setLocalScale(scale);
    MeshRenderer& renderer = o.addComponent<MeshRenderer>();
    renderer.mesh = builtinMesh("box");
    // Each box gets a material of its own, so a test can change one without touching the others.
    // Unlit makes its pixels the plain colour with no light in the scene.
    auto material = Material::make(color);
    material->unlit = true;
    renderer.setSharedMaterial(material);
    return o;
  }

  Image draw() {
    backend->drawFrame(scene, kWidth, kHeight);
    Image image;
    EXPECT_TRUE(backend->capture(image));
    return image;
  }

  // The pixel at a point of the canvas (canvas units from the bottom left).
  static Vec4 at(const Image& image, Vec2 canvasPoint) {
    // 270 / 1080 is a quarter and serves both axes. Rows count down from the top, so canvas point
    // (540, 1800) becomes column 135 and row 480 - 1 - 450 = 29.
    const Vec2 p = canvasPoint * (static_cast<float>(kWidth) / 1080.0f);
    return rgba(image.pixel(static_cast<int>(p.x), kHeight - 1 - static_cast<int>(p.y)));
  }

  // The darkest and the brightest pixel of a region of the picture (pixels from the top left).
  static Vec2 luminanceRange(const Image& image, glm::ivec2 min, glm::ivec2 max) {
    // Starts inside out, so the first pixel sets both ends. The max corner is exclusive, and an
    // empty region returns (1, 0), which fails a check for something bright.
    Vec2 range(1.0f, 0.0f);
    for (int y = min.y; y < max.y; ++y) {
      for (int x = min.x; x < max.x; ++x) {
        const float l = luminance(rgba(image.pixel(x, y)));
        range = {std::min(range.x, l), std::max(range.y, l)};
      }
    }
    return range;
  }

  // Declared before the backend so that it outlives it, as members are destroyed from the last to
  // the first.
  std::unique_ptr<gl::GlWindow> window;
  std::unique_ptr<gl::GlRenderBackend> backend;
  Scene scene;
  Camera* camera = nullptr;
  Object* canvas = nullptr;
};

TEST_F(GlInterface, DrawsPanelsWhereTheirAnchorsPutThemOverTheScene) {
  box({0.0f, 0.0f, 0.0f}, {0.9f, 0.1f, 0.1f, 1.0f}, Vec3(1.5f));
  const Vec4 blue{0.1f, 0.2f, 0.6f, 1.0f};
  const Vec4 green{0.2f, 0.8f, 0.3f, 1.0f};
  // A bar along the top, 400 units high; a half-transparent square in the bottom right.
  element("Top bar", {0.0f, 0.8f}, {1.0f, 1.0f}).addComponent<UiImage>().color = blue;
  // Covers x from 810 and y up to 384, so (1000, 100) lies inside it, while (100, 100) on the
  // other side has to stay sky.
  element("Corner", {0.75f, 0.0f}, {1.0f, 0.2f}).addComponent<UiImage>().color =
      Vec4(green.x, green.y, green.z, 0.5f);
  const Image image = draw();
  // The bar starts at 0.8 * 1920 = 1536, between the sampled heights 1800 and 1500.
  EXPECT_TRUE(near(at(image, {540, 1800}), blue));
  EXPECT_TRUE(near(at(image, {540, 1500}), kSky)) << "below the bar the sky shows";
  EXPECT_TRUE(near(at(image, {1000, 100}), (green + kSky) * 0.5f, 4.0f / 255.0f))
      << "blended over the sky";
  EXPECT_TRUE(near(at(image, {100, 100}), kSky));
  EXPECT_TRUE(near(at(image, {540, 960}), {0.9f, 0.1f, 0.1f, 1.0f})) << "the box in the middle";
}

TEST_F(GlInterface, DrawsAFillFractionCutToZeroToOne) {
  Object& back = element("Back", {0.1f, 0.45f}, {0.9f, 0.55f});
  back.addComponent<UiImage>().color = kBlack;
  // A child with anchors from 0 to 1 covers the whole bar, so the fill amount alone decides how
  // much of it shows.
  UiImage& fill = element("Fill", Vec2(0.0f), Vec2(1.0f), 0.0f, &back).addComponent<UiImage>();
  fill.color = {1.0f, 0.8f, 0.1f, 1.0f};
  struct Case {
    float amount;
    bool leftFilled;
    bool rightFilled;
  };
  // The bar spans 108..972 across; a quarter in from each end.
  for (const Case c :
       {Case{1.5f, true, true}, Case{-0.2f, false, false}, Case{0.5f, true, false}}) {
    SCOPED_TRACE(c.amount);
    // Amounts outside 0 to 1 have to act as the nearer end. At 0.5 the fill stops at 540, between
    // the sampled points 324 (108 + 216) and 756 (972 - 216).
    fill.setFillAmount(c.amount);
    const Image image = draw();
    EXPECT_EQ(near(at(image, {324, 960}), fill.color), c.leftFilled);
    EXPECT_EQ(near(at(image, {756, 960}), fill.color), c.rightFilled);
    // Where the fill has stopped, the black bar itself has to show and not just some other colour.
    EXPECT_TRUE(near(at(image, {756, 960}), c.rightFilled ? fill.color : kBlack));
  }
}

TEST_F(GlInterface, OutlinedTextStaysReadableOnEveryColourOfTheGame) {
  const Vec4 colours[] = {kWhite,
                          {1.0f, 0.86f, 0.2f, 1.0f},
                          {0.93f, 0.26f, 0.3f, 1.0f},
                          {0.3f, 0.85f, 0.4f, 1.0f},
                          {0.25f, 0.55f, 1.0f, 1.0f},
                          {0.08f, 0.1f, 0.25f, 1.0f}};
  Object& panel = element("Panel", {0.1f, 0.4f}, {0.9f, 0.6f});
  UiImage& back = panel.addComponent<UiImage>();
  UiText& text = element("Label", Vec2(0.0f), Vec2(1.0f), 0.0f, &panel).addComponent<UiText>();
  text.text = "×2048";
  text.fontSize = 240.0f;  // 60 pixels
  text.color = kWhite;
  // The text's rectangle in picture pixels: 27..243 across, 192..288 down.
  for (const Vec4& colour : colours) {
    SCOPED_TRACE(testing::PrintToString(std::vector<float>{colour.x, colour.y, colour.z}));
    back.color = colour;
    // The two limits cover for each other: on the white panel the dark one proves the outline, and
    // on the darkest panel, with a luminance of about 0.11, the bright one proves the letters.
    const Vec2 range = luminanceRange(draw(), {27, 192}, {243, 288});
    EXPECT_LT(range.x, 0.2f) << "the dark outline";
    EXPECT_GT(range.y, 0.9f) << "the white letters";
  }
}

TEST_F(GlInterface, GlyphsBakedOnUseDrawTheSamePicturesAsAnAtlasBakedAtStart) {
  gl::GlRenderBackend::Settings settings{std::string(SR_SOURCE_DIR) + "/assets/shaders", 512};
  settings.bakeGlyphsOnUse = true;
  std::string error;
  std::unique_ptr<gl::GlRenderBackend> onUse =
      gl::GlRenderBackend::create(std::move(settings), error);
  ASSERT_NE(onUse, nullptr) << error;
  UiText& text = element("Label", {0.0f, 0.3f}, {1.0f, 0.7f}).addComponent<UiText>();
  text.fontSize = 160.0f;
  text.outline = 0.1f;
  Object& on = scene.createObject("Label in the world");
  TextLabel& label = on.addComponent<TextLabel>();
  label.fontSize = 0.8f;
  // Does what draw() does, but for a given backend, so that both are shown the same scene.
  const auto drawWith = [&](gl::GlRenderBackend& drawer) {
    drawer.drawFrame(scene, kWidth, kHeight);
    Image image;
    EXPECT_TRUE(drawer.capture(image));
    return image;
  };
  // The first frame, a frame that shows glyphs not seen yet, and one after
  // the rest were baked a few a frame.
  const std::pair<const char*, const char*> texts[] = {
      {"START", "×2"}, {"Level 12", "÷3 +40"}, {"QUICK JOG", "−7 ◆"}};
  // onUse lives through all three rounds, so glyphs baked for one text are still in its atlas for
  // the next. The fixture's backend draws the picture to match.
  for (const auto& [shown, labelled] : texts) {
    SCOPED_TRACE(shown);
    text.text = shown;
    label.text = labelled;
    const Image expected = drawWith(*backend);
    const Image got = drawWith(*onUse);
    ASSERT_EQ(got.width, expected.width);
    ASSERT_EQ(got.height, expected.height);
    EXPECT_TRUE(got.rgba == expected.rgba);
  }
}

TEST_F(GlInterface, DrawsWorldLabelsOverWhatTheyStandOnButNotThroughWhatHidesThem) {
  const Vec4 red{0.9f, 0.1f, 0.1f, 1.0f};
  box({0.0f, 0.0f, 0.5f}, red, {3.0f, 2.0f, 1.0f});  // front face at z = 0
  Object& on = scene.createObject("On the box");
  // This is the very plane of the box's front face, so label and face are equally deep and the
  // label still has to win.
  on.transform().setPosition({0.0f, 0.0f, 0.0f});
  TextLabel& label = on.addComponent<TextLabel>();
  label.text = "64";
  label.fontSize = 1.2f;
  // Where the box's front face shows, in picture pixels.
  const float aspect = float(kWidth) / float(kHeight);
  // The region is 2 by 1 units in the middle of the 3 by 2 face, so without a label it is all red.
  // hi.y gives the top row because rows count downwards.
  const Vec3 lo = camera->worldToViewportPoint({-1.0f, -0.5f, 0.0f}, aspect);
  const Vec3 hi = camera->worldToViewportPoint({1.0f, 0.5f, 0.0f}, aspect);
  const glm::ivec2 min(static_cast<int>(lo.x * kWidth), static_cast<int>((1.0f - hi.y) * kHeight));
  const glm::ivec2 max(static_cast<int>(hi.x * kWidth), static_cast<int>((1.0f - lo.y) * kHeight));
  const Vec2 shown = luminanceRange(draw(), min, max);
  EXPECT_GT(shown.y, 0.9f) << "white letters on the red face";
  EXPECT_LT(shown.x, 0.1f) << "and their outline";

  on.transform().setPosition({0.0f, 0.0f, 2.0f});  // behind the box
  const Vec2 hidden = luminanceRange(draw(), min, max);
  // The bare face has a luminance of about 0.27, between the two limits, so neither white letters
  // nor dark outline may come through. The checks above have already shown that this region isn't
  // empty.
  EXPECT_LT(hidden.y, 0.5f);
  EXPECT_GT(hidden.x, 0.15f);
}

TEST_F(GlInterface, WorldLabelsStayOnTheirFaceSeenAtASlantAndFromFarOff) {
  // A face turned almost edge-on to the eye is where a label and its face
  // are closest in depth, and far off the depth buffer tells least apart.
  struct View {
    const char* what;
    float turn;      // degrees about the vertical
    float distance;  // of the face from the camera
    float size;      // of the face's height, and the label with it
  };
  Object& block = box({0.0f, 0.0f, 0.0f}, {0.9f, 0.1f, 0.1f, 1.0f});
  Object& on = scene.createObject("On the face");
  TextLabel& label = on.addComponent<TextLabel>();
  label.text = "64";
  // The face is a third as high as it is far in both views (2 / 6 and 40 / 120), so the far
  // letters are still large enough to count.
  for (const View& view :
       {View{"at a slant", 68.0f, 6.0f, 2.0f}, View{"from far off", 0.0f, 120.0f, 40.0f}}) {
    SCOPED_TRACE(view.what);
    const float faceZ = view.distance - 6.0f;  // the camera stands at z = -6
    const Quat turn = glm::angleAxis(glm::radians(view.turn), Vec3(0.0f, 1.0f, 0.0f));
    const Vec3 front(0.0f, 0.0f, faceZ);
    // Half the block's depth along its turned z axis. With the centre that far behind front, the
    // middle of the front face stays at front whatever the turn, and the label is placed on the
    // same point.
    const Vec3 depth = turn * Vec3(0.0f, 0.0f, 0.5f * view.size);
    block.transform().setPosition(front + depth);
    block.transform().setRotation(turn);
    block.transform().setLocalScale({1.5f * view.size, view.size, view.size});
    on.transform().setPosition(front);
    on.transform().setRotation(turn);
    label.fontSize = 0.6f * view.size;
    // Where the face shows, in picture pixels.
    const float aspect = float(kWidth) / float(kHeight);
    // Starts inside out so that the first corner sets both ends. All four corners are projected,
    // because a turned face shows one upright edge longer than the other.
    glm::ivec2 min(kWidth, kHeight);
    glm::ivec2 max(0, 0);
    for (const float x : {-0.75f, 0.75f}) {
      for (const float y : {-0.5f, 0.5f}) {
        const Vec3 corner = front + turn * (view.size * Vec3(x, y, 0.0f));
        const Vec3 v = camera->worldToViewportPoint(corner, aspect);
        const glm::ivec2 p(static_cast<int>(v.x * kWidth),
                           static_cast<int>((1.0f - v.y) * kHeight));
        min = glm::min(min, p);
        max = glm::max(max, p);
      }
    }
    ASSERT_GT(max.x - min.x, 10);
    const auto whitePixels = [&](const Image& image) {
      int count = 0;
      for (int y = min.y; y < max.y; ++y) {
        for (int x = min.x; x < max.x; ++x) {
          // Red and sky are far below 0.9, so whatever the rectangle takes in around the letters
          // adds nothing to the count.
          count += luminance(rgba(image.pixel(x, y))) > 0.9f ? 1 : 0;
        }
      }
      return count;
    };
    const int onTheFace = whitePixels(draw());
    // The same letters with nothing under them: every one of their pixels shows.
    block.transform().setPosition(front + depth + Vec3(0.0f, 0.0f, 2.0f * view.distance));
    const int alone = whitePixels(draw());
    // Without this, a label that isn't drawn at all would pass with 0 equal to 0.
    EXPECT_GT(alone, 20);
    EXPECT_EQ(onTheFace, alone) << "letters lost to the face they lie on";
  }
}

TEST_F(GlInterface, AFirstFrameReadiedWhileItsShadowsDrawLooksLikeAnyOther) {
  // Every pass: the shadow map, opaque and see-through meshes, a world label
  // and the interface.
  Object& sun = scene.createObject("sun");
  sun.transform().setEulerAngles({60.0f, 20.0f, 0.0f});
  sun.addComponent<Light>().shadowStrength = 0.8f;
  Object& floor = box({0.0f, -1.0f, 0.0f}, {0.9f, 0.1f, 0.1f, 1.0f}, {6.0f, 0.5f, 6.0f});
  // box() makes unlit materials, and the floor has to be lit for the sun and its shadow to matter.
  // The material is the floor's own, so the green box stays unlit.
  floor.getComponent<MeshRenderer>()->sharedMaterial()->unlit = false;
  box({0.0f, 0.0f, 0.0f}, {0.2f, 0.8f, 0.3f, 1.0f});
  Object& pane = scene.createObject("pane");
  // Stands before the green box and overlaps it, so the pane is blended over an opaque mesh as
  // well as over the sky.
  pane.transform().setPosition({0.6f, 0.3f, -1.0f});
  pane.addComponent<MeshRenderer>().mesh = builtinMesh("box");
  pane.getComponent<MeshRenderer>()->setSharedMaterial(
      Material::make({1.0f, 1.0f, 1.0f, 0.5f}, Material::Blend::Transparent));
  scene.createObject("label").addComponent<TextLabel>().text = "42";
  element("Bar", {0.0f, 0.8f}, {1.0f, 1.0f}).addComponent<UiImage>().color = kBlack;
  element("Score", {0.0f, 0.8f}, {1.0f, 1.0f}).addComponent<UiText>().text = "7";
  gl::GlRenderBackend::Settings settings{std::string(SR_SOURCE_DIR) + "/assets/shaders", 512};
  settings.warmPassesOnFirstFrame = true;
  std::string error;
  std::unique_ptr<gl::GlRenderBackend> readied =
      gl::GlRenderBackend::create(std::move(settings), error);
  ASSERT_NE(readied, nullptr) << error;
  // The readied backend's first frame comes first, on a window that has
  // shown nothing yet.
  std::swap(backend, readied);
  // draw() uses the fixture's backend member, so the readied one has been swapped in for these two
  // frames; the swap back lets the ordinary backend draw the picture they are held against.
  const Image first = draw();
  const Image next = draw();
  std::swap(backend, readied);
  const Image plain = draw();
  EXPECT_EQ(first.rgba, plain.rgba) << "the passes readied ahead drew nothing of their own";
  EXPECT_EQ(next.rgba, plain.rgba) << "and left nothing set for the frames after";
  // Canvas height 1900 is pixel row 4, inside the bar that starts at 1536. Equal pictures alone
  // could both be without the interface.
  EXPECT_TRUE(near(at(plain, {540, 1900}), kBlack)) << "the interface is in the picture";
}

}  // namespace gl_interface_test
