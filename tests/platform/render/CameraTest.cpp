/*
 * Sends known world points through a camera and checks where they land in the viewport, where 0.5
 * is the middle, 1 the right or top edge and z the distance ahead, then brings viewport points
 * back. The aspect, width over height, is an argument of the calls, so one camera can be measured
 * for several screen shapes. The last test covers which camera of a scene counts as the main one.
 */
#include <gtest/gtest.h>

#include "platform/core/Core.h"
#include "platform/render/Camera.h"

using namespace platform;

namespace {

TEST(Camera, SeesTheWorldLeftHandedRightOnTheRightUpAtTheTop) {
  Scene scene;
  Camera& camera = scene.createObject("eye").addComponent<Camera>();
  camera.transform().setPosition({0.0f, 0.0f, -10.0f});
  const float aspect = 0.5625f;
  const Vec3 centre = camera.worldToViewportPoint({0.0f, 0.0f, 0.0f}, aspect);
  EXPECT_NEAR(centre.x, 0.5f, 1e-5f);
  EXPECT_NEAR(centre.y, 0.5f, 1e-5f);
  EXPECT_NEAR(centre.z, 10.0f, 1e-4f);
  EXPECT_GT(camera.worldToViewportPoint({1.0f, 0.0f, 0.0f}, aspect).x, 0.5f);
  EXPECT_GT(camera.worldToViewportPoint({0.0f, 1.0f, 0.0f}, aspect).y, 0.5f);
  // The top edge of the view is half the field of view above the axis.
  const float top = 10.0f * std::tan(glm::radians(camera.fieldOfView * 0.5f));
  EXPECT_NEAR(camera.worldToViewportPoint({0.0f, top, 0.0f}, aspect).y, 1.0f, 1e-4f);
  EXPECT_NEAR(camera.worldToViewportPoint({top * aspect, 0.0f, 0.0f}, aspect).x, 1.0f, 1e-4f);
}

TEST(Camera, TurnsWithItsObjectAndMapsViewportPointsBack) {
  Scene scene;
  Camera& camera = scene.createObject("eye").addComponent<Camera>();
  // From here the origin lies atan(8 / 6), about 53 degrees, below the horizontal. That is steeper
  // than the camera's 40, so it shows in the lower half.
  camera.transform().setPosition({0.0f, 8.0f, -6.0f});
  camera.transform().setEulerAngles({40.0f, 15.0f, 0.0f});
  const Vec3 world(1.5f, 0.5f, 4.0f);
  const Vec3 viewport = camera.worldToViewportPoint(world, 0.75f);
  const Vec3 back = camera.viewportToWorldPoint(viewport, 0.75f);
  EXPECT_NEAR(glm::distance(back, world), 0.0f, 1e-3f);
  // Looking 40 degrees down: a point straight below the camera's view line is low on screen.
  EXPECT_LT(camera.worldToViewportPoint({0.0f, 0.0f, 0.0f}, 0.75f).y, 0.5f);
}

TEST(Camera, ANarrowerScreenThanItsNarrowestAspectKeepsTheWidthAndShowsMoreAboveAndBelow) {
  Scene scene;
  Camera& camera = scene.createObject("eye").addComponent<Camera>();
  camera.transform().setPosition({0.0f, 0.0f, -10.0f});
  camera.narrowestAspect = 0.5625f;
  const float tanHalf = std::tan(glm::radians(camera.fieldOfView * 0.5f));
  const float widthAtNarrowest = 10.0f * tanHalf * camera.narrowestAspect;
  struct Case {
    float aspect;
    float halfWidth;   // world units at the right edge, 10 in front
    float halfHeight;  // world units at the top edge
  };
  // Below 0.5625 the half width stays fixed and the half height becomes that width over the
  // aspect: at 0.3 it is 0.5625 / 0.3 = 1.875 times the plain 10 * tanHalf. The second row sits on
  // the limit, where both rules agree.
  const Case cases[] = {
      {0.75f, 10.0f * tanHalf * 0.75f, 10.0f * tanHalf},  // wider: the height is kept
      {0.5625f, widthAtNarrowest, 10.0f * tanHalf},       // the shape itself
      {9.0f / 19.5f, widthAtNarrowest, widthAtNarrowest * 19.5f / 9.0f},  // a tall phone
      {0.3f, widthAtNarrowest, widthAtNarrowest / 0.3f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.aspect);
    EXPECT_NEAR(camera.worldToViewportPoint({c.halfWidth, 0.0f, 0.0f}, c.aspect).x, 1.0f, 1e-4f);
    EXPECT_NEAR(camera.worldToViewportPoint({0.0f, c.halfHeight, 0.0f}, c.aspect).y, 1.0f, 1e-4f);
    // The third component is the distance ahead, so this asks for the top right corner of the
    // plane used above. x and y compare directly because the camera is neither turned nor moved
    // sideways.
    const Vec3 corner = camera.viewportToWorldPoint({1.0f, 1.0f, 10.0f}, c.aspect);
    EXPECT_NEAR(corner.x, c.halfWidth, 1e-3f);
    EXPECT_NEAR(corner.y, c.halfHeight, 1e-3f);
  }
  // At its own shape and wider the view is exactly the plain vertical one.
  Camera& plain = scene.createObject("plain").addComponent<Camera>();
  for (const float aspect : {0.5625f, 0.75f, 1.5f}) {
    // Exact equality shows that the limit changes nothing from its own value upwards, not even by
    // rounding.
    EXPECT_EQ(camera.projectionMatrix(aspect), plain.projectionMatrix(aspect)) << aspect;
  }
  EXPECT_NEAR(camera.verticalFieldOfView(0.5625f), camera.fieldOfView, 1e-4f);
  EXPECT_GT(camera.verticalFieldOfView(0.46f), camera.fieldOfView + 5.0f);
}

TEST(Camera, TheMainCameraIsTheOneTaggedSoElseTheFirstLiveOne) {
  Scene scene;
  EXPECT_EQ(Camera::main(scene), nullptr);
  Camera& first = scene.createObject("first").addComponent<Camera>();
  EXPECT_EQ(Camera::main(scene), &first);
  Object& tagged = scene.createObject("Main Camera");
  tagged.setTag("MainCamera");
  Camera& main = tagged.addComponent<Camera>();
  EXPECT_EQ(Camera::main(scene), &main);
  // Switching the object off takes its camera out of the choice although the tag stays.
  tagged.setActive(false);
  EXPECT_EQ(Camera::main(scene), &first);
}

}  // namespace
