/*
 * Builds a FrameData from a small scene and checks the batches, instances, bones, sprites and
 * counters in it. The fixture supplies a tagged camera, a light, one FrameBuilder and one
 * FrameData, which build fills again on each call. Trails and particles depend on time, so their
 * tests run frames through a FrameLoop before building. Global new and delete are replaced for the
 * whole program by counting versions, and the last test compares the count before and after 120
 * warmed-up frames.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "LabelFont.h"
#include "platform/core/Core.h"
#include "platform/render/FrameBuilder.h"
#include "platform/render/RenderComponents.h"
#include "platform/time/FrameLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

// Counts every allocation of this test program, so that a test can show that
// a steady frame makes none. Every form of new is replaced, so that nothing
// allocated by one form is freed by another.
namespace {
// Initialised at compile time, so it is ready before the constructors of other globals allocate;
// atomic because any thread may call new.
std::atomic<std::size_t> allocations{0};

void* allocate(std::size_t size, std::size_t alignment) noexcept {
  ++allocations;
  // malloc(0) may return null, which would look like a failure, while new has to give a valid
  // pointer even for size 0.
  size = size == 0 ? 1 : size;
  // The forms without an alignment pass 0 and take this path, as malloc already aligns for
  // max_align_t.
  if (alignment <= alignof(std::max_align_t)) {
    return std::malloc(size);
  }
  // Rounds the size up to a multiple of the alignment, as C11 asks of aligned_alloc: 65 bytes at
  // alignment 64 become (65 + 63) / 64 * 64 = 128.
  return std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
}
// The throwing forms must not return null, so a failure becomes bad_alloc here; the nothrow forms
// call allocate directly and hand the null on.
void* allocateOrThrow(std::size_t size, std::size_t alignment) {
  if (void* p = allocate(size, alignment)) {
    return p;
  }
  throw std::bad_alloc();
}
}  // namespace

// The replacements have to stand at global scope, outside the unnamed namespace, to take the place
// of the library's own.
void* operator new(std::size_t size) {
  return allocateOrThrow(size, 0);
}
void* operator new[](std::size_t size) {
  return allocateOrThrow(size, 0);
}
void* operator new(std::size_t size, std::align_val_t a) {
  return allocateOrThrow(size, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t size, std::align_val_t a) {
  return allocateOrThrow(size, static_cast<std::size_t>(a));
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return allocate(size, 0);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return allocate(size, 0);
}
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
  return allocate(size, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
  return allocate(size, static_cast<std::size_t>(a));
}
// free accepts memory from both malloc and aligned_alloc, and null as well, so the deletes can all
// make the same call and ignore the size and alignment they are given.
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
  std::free(p);
}
// The language calls the nothrow deletes when a constructor throws inside a nothrow new
// expression; an ordinary delete does not use them.
void operator delete(void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
  std::free(p);
}

using namespace platform;

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;

class FrameBuilderTest : public ::testing::Test {
 protected:
  FrameBuilderTest() {
    Object& eye = scene.createObject("Main Camera");
    eye.setTag("MainCamera");
    eye.transform().setPosition({0.0f, 5.0f, -10.0f});
    eye.transform().setEulerAngles({20.0f, 0.0f, 0.0f});
    camera = &eye.addComponent<Camera>();
    Object& sun = scene.createObject("Sun");
    sun.transform().setEulerAngles({50.0f, 30.0f, 0.0f});
    sun.addComponent<Light>();
  }

  MeshRenderer& add(const char* mesh, const Vec3& position, std::shared_ptr<Material> material) {
    Object& object = scene.createObject(mesh);
    object.transform().setPosition(position);
    MeshRenderer& renderer = object.addComponent<MeshRenderer>();
    renderer.mesh = builtinMesh(mesh);
    renderer.setSharedMaterial(std::move(material));
    return renderer;
  }

  // The result refers to the fixture's single frame, so another build overwrites what an earlier
  // reference shows.
  const FrameData& build() {
    builder.build(scene, kWidth, kHeight, frame);
    return frame;
  }

  Scene scene;
  Camera* camera = nullptr;
  FrameBuilder builder;
  FrameData frame;
};

TEST_F(FrameBuilderTest, GroupsOpaqueCopiesOfAMeshIntoOneBatch) {
  auto red = Material::make({1.0f, 0.0f, 0.0f, 1.0f});
  auto blue = Material::make({0.0f, 0.0f, 1.0f, 1.0f});
  for (int i = 0; i < 30; ++i) {
    // Five rows of six boxes in two colours must still end in one batch, so the colour has to
    // travel with the instance and not with the batch. The ten prisms come from i = 0, 3, 6 and so
    // on up to 27.
    add("box", {static_cast<float>(i % 6) - 3.0f, 0.0f, static_cast<float>(i / 6) * 2.0f},
        i % 2 == 0 ? red : blue);
    if (i % 3 == 0) {
      add("hexPrism", {static_cast<float>(i % 6) - 3.0f, 1.5f, static_cast<float>(i / 6) * 2.0f},
          red);
    }
  }
  const FrameData& f = build();
  ASSERT_TRUE(f.hasCamera);
  ASSERT_EQ(f.opaque.size(), 2u);
  std::uint32_t boxes = 0;
  std::uint32_t hexes = 0;
  for (const DrawBatch& batch : f.opaque) {
    (batch.mesh == builtinMesh("box").get() ? boxes : hexes) += batch.instanceCount;
    for (std::uint32_t i = 0; i < batch.instanceCount; ++i) {
      const Vec4& color = f.instances[batch.firstInstance + i].color;
      EXPECT_TRUE(color == red->color || color == blue->color);
    }
  }
  EXPECT_EQ(boxes, 30u);
  EXPECT_EQ(hexes, 10u);
  EXPECT_EQ(f.drawnRenderers, 40u);
  EXPECT_FALSE(f.shadowCasters.empty());
}

TEST_F(FrameBuilderTest, SortsSeeThroughMeshesFarToNearAfterTheOpaqueOnes) {
  auto glass = Material::make({1.0f, 1.0f, 1.0f, 0.5f}, Material::Blend::Transparent);
  add("box", {0.0f, 0.0f, 4.0f}, glass);
  add("box", {0.0f, 0.0f, 12.0f}, glass);
  add("box", {0.0f, 0.0f, 8.0f}, glass);
  add("ring", {0.0f, 0.0f, 6.0f}, Material::make(Vec4(1.0f)));
  const FrameData& f = build();
  ASSERT_EQ(f.opaque.size(), 1u);
  // One instanced draw still keeps the order of its copies.
  std::vector<float> order;
  // Reading the copies batch by batch gives the drawing order, whether they share one batch or
  // not. model[3] is the translation column, so its z is the object's own.
  for (const DrawBatch& batch : f.transparent) {
    for (std::uint32_t i = 0; i < batch.instanceCount; ++i) {
      order.push_back(f.instances[batch.firstInstance + i].model[3].z);
    }
  }
  EXPECT_EQ(order, (std::vector<float>{12.0f, 8.0f, 4.0f}));
  // See-through meshes cast no shadow.
  for (const DrawBatch& batch : f.shadowCasters) {
    EXPECT_EQ(batch.mesh, builtinMesh("ring").get());
  }
}

TEST_F(FrameBuilderTest, LeavesOutWhatTheCameraCannotSeeOrIsSwitchedOff) {
  auto grey = Material::make(Vec4(0.5f));
  add("box", {0.0f, 0.0f, 0.0f}, grey);
  add("box", {0.0f, 0.0f, -200.0f}, grey).castShadows = false;  // behind the camera
  add("box", {400.0f, 0.0f, 10.0f}, grey).castShadows = false;  // far off to the side
  add("box", {0.0f, 0.0f, 1000.0f}, grey).castShadows = false;  // beyond the far plane
  // An inactive object counts neither as drawn nor as culled, which is why five boxes give only 1
  // and 3.
  add("box", {1.0f, 0.0f, 0.0f}, grey).object().setActive(false);
  const FrameData& f = build();
  EXPECT_EQ(f.drawnRenderers, 1u);
  EXPECT_EQ(f.culledRenderers, 3u);
  ASSERT_EQ(f.opaque.size(), 1u);
  EXPECT_EQ(f.opaque[0].instanceCount, 1u);
}

TEST_F(FrameBuilderTest, GivesEachPosedFigureItsOwnDrawWithItsBones) {
  for (float x : {-1.0f, 1.0f}) {
    Object& shooter = scene.createObject("shooter");
    shooter.transform().setPosition({x, 0.0f, 0.0f});
    SkinnedMeshRenderer& skin = shooter.addComponent<SkinnedMeshRenderer>();
    skin.mesh = builtinMesh("shooter");
    // Bone 2 is raised by the figure's own x, -1 or 1. A draw that pointed at the other figure's
    // bones would then show a bone height that differs from the x in its model matrix.
    skin.bonePose[2] = glm::translate(Mat4(1.0f), Vec3(0.0f, x, 0.0f));
  }
  const FrameData& f = build();
  ASSERT_EQ(f.opaque.size(), 2u);
  const std::size_t bones = builtinMesh("shooter")->bones().size();
  ASSERT_EQ(f.bones.size(), 2 * bones);
  for (const DrawBatch& batch : f.opaque) {
    ASSERT_NE(batch.firstBone, DrawBatch::kNoBones);
    const float x = f.instances[batch.firstInstance].model[3].x;
    EXPECT_FLOAT_EQ(f.bones[batch.firstBone + 2][3].y, x);
  }
}

TEST_F(FrameBuilderTest, TakesTheSkyFogAndSunFromTheCameraAndLight) {
  camera->backgroundColor = {0.1f, 0.2f, 0.3f, 1.0f};
  camera->fogStart = 10.0f;
  camera->fogEnd = 50.0f;
  const FrameData& f = build();
  EXPECT_EQ(f.clearColor, camera->backgroundColor);
  EXPECT_TRUE(f.fog);
  EXPECT_FLOAT_EQ(f.fogEnd, 50.0f);
  EXPECT_TRUE(f.shadows);
  const Vec3 sun = glm::normalize(eulerToQuat({50.0f, 30.0f, 0.0f}) * kForward);
  EXPECT_NEAR(glm::distance(f.lightDirection, sun), 0.0f, 1e-5f);
  // The shadow box holds what stands in front of the camera.
  const Vec4 ground = f.shadowViewProjection * Vec4(0.0f, 0.0f, 5.0f, 1.0f);
  EXPECT_LT(std::abs(ground.x), 1.0f);
  EXPECT_LT(std::abs(ground.y), 1.0f);
  EXPECT_GT(ground.z, -1.0f);
  EXPECT_LT(ground.z, 1.0f);
}

TEST_F(FrameBuilderTest, BuildsTrailRibbonsAndParticleQuads) {
  Object& bullet = scene.createObject("Bullet");
  TrailRenderer& trail = bullet.addComponent<TrailRenderer>();
  trail.material = Material::make({0.0f, 1.0f, 0.0f, 0.75f});
  trail.time = 1.0f;
  Object& splat = scene.createObject("Splat");
  // The object is off while the emitter is set up, so burstCount is already 5 when activation
  // starts the burst.
  splat.setActive(false);
  splat.addComponent<ParticleEmitter>().burstCount = 5;
  splat.setActive(true);
  FrameLoop loop;
  for (int i = 0; i < 4; ++i) {
    bullet.transform().setPosition({0.0f, 0.0f, static_cast<float>(i)});
    loop.runFrame(scene, 1.0 / 60.0);
  }
  const FrameData& f = build();
  // Four trail points of two corners each, then five quads of four; two
  // triangles for each of the three segments and each quad.
  ASSERT_EQ(f.sprites.size(), 4u * 2u + 5u * 4u);
  ASSERT_EQ(f.spriteIndices.size(), (3u + 5u) * 6u);
  for (std::uint32_t index : f.spriteIndices) {
    EXPECT_LT(index, f.sprites.size());
  }
  // Trail vertices come first, two for each point from oldest to newest, so 3 * 2 + 1 = 7 is the
  // second corner of the fourth point. The colour holds red in its lowest byte, then green, with
  // alpha in the highest: 0.75 * 255 = 191.25, give or take 6.
  const std::uint32_t head = f.sprites[3 * 2 + 1].color;  // a corner at the newest point
  EXPECT_EQ(head & 0xffu, 0u);
  EXPECT_EQ((head >> 8) & 0xffu, 255u);
  EXPECT_NEAR(static_cast<float>(head >> 24), 0.75f * 255.0f, 6.0f);
  // Ribbons face the camera: across the trail, not up and down in its own plane.
  const Vec3 across = f.sprites[1].position - f.sprites[0].position;
  EXPECT_GT(std::abs(across.x), 0.1f);
}

// A trail that runs straight at the camera has no side there: its first point
// takes the side of the first point that has one; a trail seen wholly end on
// draws nothing (the camera stands at (0, 5, -10), these points on its lines).
TEST_F(FrameBuilderTest, TrailsSeenEndOnBorrowASideOrDrawNothing) {
  Object& bent = scene.createObject("Bent");
  bent.addComponent<TrailRenderer>().time = 1.0f;
  Object& endOn = scene.createObject("EndOn");
  endOn.addComponent<TrailRenderer>().time = 1.0f;
  // From the camera, the line through the origin runs on in steps of (0, -0.5, 1). The first two
  // points here and all three of endOnPath lie on it; only (1, -1, 2) leaves it, so the bent trail
  // first has a side at its second point.
  const Vec3 bentPath[] = {{0.0f, 0.0f, 0.0f}, {0.0f, -0.5f, 1.0f}, {1.0f, -1.0f, 2.0f}};
  const Vec3 endOnPath[] = {{0.0f, 0.0f, 0.0f}, {0.0f, -0.5f, 1.0f}, {0.0f, -1.0f, 2.0f}};
  FrameLoop loop;
  for (int i = 0; i < 3; ++i) {
    bent.transform().setPosition(bentPath[i]);
    endOn.transform().setPosition(endOnPath[i]);
    loop.runFrame(scene, 1.0 / 60.0);
  }
  const FrameData& f = build();
  // These counts are the bent trail alone, three points and two segments; anything drawn for the
  // other trail would raise them.
  ASSERT_EQ(f.sprites.size(), 3u * 2u);
  ASSERT_EQ(f.spriteIndices.size(), 2u * 6u);
  const Vec3 borrowed = f.sprites[1].position - f.sprites[0].position;
  const Vec3 own = f.sprites[3].position - f.sprites[2].position;
  EXPECT_GT(glm::length(own), 0.1f);
  EXPECT_NEAR(glm::distance(borrowed, own), 0.0f, 1e-6f);
  // The borrowed side must still be centred on the point itself, not shifted towards the one it
  // came from.
  EXPECT_NEAR(glm::distance((f.sprites[0].position + f.sprites[1].position) * 0.5f, bentPath[0]),
              0.0f, 1e-6f);
}

TEST_F(FrameBuilderTest, ASteadyFrameAllocatesNothing) {
  auto red = Material::make({1.0f, 0.0f, 0.0f, 1.0f});
  std::vector<Object*> bullets;
  for (int i = 0; i < 50; ++i) {
    add("box", {static_cast<float>(i % 10) - 5.0f, 0.0f, static_cast<float>(i / 10) * 3.0f}, red);
    Object& bullet = scene.createObject("Bullet");
    bullet.addComponent<MeshRenderer>().mesh = builtinMesh("roundedBlock");
    bullet.addComponent<TrailRenderer>().material = red;
    bullets.push_back(&bullet);
  }
  Object& splat = scene.createObject("Splat");
  ParticleEmitter& emitter = splat.addComponent<ParticleEmitter>();
  // Labels on the blocks and a HUD whose numbers count up, a bar that fills
  // and a button pressed now and then.
  std::vector<TextLabel*> labels;
  for (int i = 0; i < 50; ++i) {
    Object& label = scene.createObject("Label");
    label.transform().setPosition(
        {static_cast<float>(i % 10) - 5.0f, 1.2f, static_cast<float>(i / 10) * 3.0f});
    labels.push_back(&label.addComponent<TextLabel>());
  }
  Object& canvas = scene.createObject("Canvas");
  canvas.addComponent<Canvas>();
  Object& money = scene.createObject("Money", &canvas);
  money.addComponent<RectTransform>();
  UiText& moneyText = money.addComponent<UiText>();
  UiImage& bar = money.addComponent<UiImage>();
  Button& button = money.addComponent<Button>();
  builder.setFont(&render_test::labelFont());
  FrameLoop loop;
  // Writes into the fixture's builder and frame each time, so storage grown in earlier frames can
  // be used again; a new FrameData for each frame would have to grow from nothing.
  auto frameOnce = [&](int n) {
    for (std::size_t i = 0; i < bullets.size(); ++i) {
      // z runs from 0 to 29.5 and starts over after 60 frames, so the warm-up holds two full
      // cycles, including the jump back.
      const float z = static_cast<float>((n + static_cast<int>(i)) % 60) * 0.5f;
      bullets[i]->transform().setPosition({static_cast<float>(i % 10) - 5.0f, 0.5f, z});
    }
    if (n % 40 == 0) {
      splat.setActive(true);  // the pool taking the effect again
    }
    for (std::size_t i = 0; i < labels.size(); ++i) {
      labels[i]->setText(std::to_string((n * 37 + static_cast<int>(i)) % 2000));
    }
    // Texts stay within four digits: 239 * 13 = 3107 here, and less than 2000 on the labels. That
    // fits the small-string buffer of the common standard libraries, so to_string adds nothing to
    // the count; a long text could.
    moneyText.setText(std::to_string(n * 13));
    // Reaches 29 / 20 = 1.45, so the bar is also asked for more than a full one.
    bar.fillAmount = static_cast<float>(n % 30) / 20.0f;
    button.setPressed(n % 7 == 0);
    loop.runFrame(scene, 1.0 / 60.0);
    builder.build(scene, kWidth, kHeight, frame);
  };
  for (int n = 0; n < 120; ++n) {
    frameOnce(n);  // everything grows to its working size
  }
  // Read after the warm-up, with nothing but frames before the comparison, because the counter
  // covers the whole program, the test framework included.
  const std::size_t before = allocations.load();
  for (int n = 120; n < 240; ++n) {
    frameOnce(n);
  }
  EXPECT_EQ(allocations.load() - before, 0u);
  // A frame with nothing in it would allocate nothing either, so these checks give the zero its
  // meaning.
  EXPECT_FALSE(frame.sprites.empty());
  EXPECT_FALSE(frame.labels.empty());
  EXPECT_FALSE(frame.ui.empty());
  static_cast<void>(emitter);
}

}  // namespace
