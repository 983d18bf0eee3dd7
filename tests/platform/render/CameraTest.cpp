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
  camera.transform().setPosition({0.0f, 8.0f, -6.0f});
  camera.transform().setEulerAngles({40.0f, 15.0f, 0.0f});
  const Vec3 world(1.5f, 0.5f, 4.0f);
  const Vec3 viewport = camera.worldToViewportPoint(world, 0.75f);
  const Vec3 back = camera.viewportToWorldPoint(viewport, 0.75f);
  EXPECT_NEAR(glm::distance(back, world), 0.0f, 1e-3f);
  // Looking 40 degrees down: a point straight below the camera's view line is low on screen.
  EXPECT_LT(camera.worldToViewportPoint({0.0f, 0.0f, 0.0f}, 0.75f).y, 0.5f);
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
  tagged.setActive(false);
  EXPECT_EQ(Camera::main(scene), &first);
}

}  // namespace
