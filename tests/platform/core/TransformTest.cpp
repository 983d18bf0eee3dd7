/*
 * Checks the conversion between Euler angles and quaternions, then how an object's placement
 * follows from its parent. A world position comes from applying the parent's scale, rotation and
 * position, in that order, to the local one; setting a world value goes the opposite way. The
 * results are floating point, so vectors are compared within a small tolerance.
 */
#include <gtest/gtest.h>

#include "platform/core/Core.h"

using namespace platform;

namespace {

void expectNear(const Vec3& actual, const Vec3& expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(Euler, FollowsTheWorldConvention) {
  // Sine and cosine of 45 degrees, the size of both parts of forward after a 45 degree pitch.
  const float h = std::sqrt(0.5f);
  struct Case {
    Vec3 euler;
    Vec3 forward;
  };
  const Case cases[] = {
      {{45, 0, 0}, {0, -h, h}},   // pitching forward looks down
      {{0, 90, 0}, {1, 0, 0}},    // turning right points forward to +x
      {{0, 0, 90}, {0, 0, 1}},    // rolling keeps forward
      {{90, 90, 0}, {0, -1, 0}},  // yaw after pitch: still straight down
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.euler.x << "," << c.euler.y << "," << c.euler.z);
    expectNear(eulerToQuat(c.euler) * kForward, c.forward);
  }
  // Roll is applied first: after (0, 90, 90), right (+x) has become up... then turned by yaw.
  expectNear(eulerToQuat({0, 0, 90}) * kRight, kUp);
  expectNear(eulerToQuat({0, 90, 90}) * kRight, kUp);
}

TEST(Euler, RoundTripsThroughQuaternions) {
  const Vec3 angles[] = {{10, 20, 30},    {45, 0, 0},  {0, 90, 0},
                         {300, 200, 100}, {89, 10, 0}, {0, 0, 0}};
  for (const Vec3& a : angles) {
    SCOPED_TRACE(testing::Message() << a.x << "," << a.y << "," << a.z);
    const Quat q = eulerToQuat(a);
    const Quat back = eulerToQuat(quatToEuler(q));
    // q and -q are the same rotation, so only the size of the dot product counts. The angles are
    // not compared here, because different angles can describe one rotation.
    EXPECT_NEAR(std::abs(glm::dot(q, back)), 1.0f, 1e-5f) << "same rotation";
    const Vec3 e = quatToEuler(q);
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(e[i], 0.0f);
      EXPECT_LT(e[i], 360.0f);
    }
  }
  expectNear(quatToEuler(eulerToQuat({10, 20, 30})), {10, 20, 30}, 1e-3f);
}

TEST(Transform, WorldPlacementComposesParents) {
  Scene scene(Scene::Mode::Templates);
  Object& parent = scene.createObject("parent");
  Object& child = scene.createObject("child", &parent);
  parent.transform().setLocalPosition({10, 0, 0});
  parent.transform().setLocalEulerAngles({0, 90, 0});
  parent.transform().setLocalScale({2, 2, 2});
  child.transform().setLocalPosition({0, 0, 1});

  // (0, 0, 1) doubled is (0, 0, 2), turned by 90 degrees of yaw it is (2, 0, 0), and moved by the
  // parent's position it is (12, 0, 0).
  expectNear(child.transform().position(), {12, 0, 0});
  expectNear(child.transform().forward(), {1, 0, 0});
  expectNear(child.transform().lossyScale(), {2, 2, 2});

  child.transform().setPosition({10, 5, 0});
  // Backwards: (10, 5, 0) less the parent's (10, 0, 0) is (0, 5, 0), which the yaw leaves alone
  // and the scale halves to 2.5.
  expectNear(child.transform().localPosition(), {0, 2.5f, 0});
  child.transform().setRotation(identityQuat());
  expectNear(child.transform().forward(), kForward);
  expectNear(child.transform().inverseTransformPoint(child.transform().transformPoint({1, 2, 3})),
             {1, 2, 3});

  const std::uint32_t before = child.transform().revision();
  parent.transform().setLocalPosition({0, 0, 0});
  EXPECT_GT(child.transform().revision(), before) << "a parent's move changes the child";
  expectNear(child.transform().position(), {0, 5, 0});
}

TEST(Transform, ReparentingKeepsWorldOrLocalPlacementAsAsked) {
  Scene scene(Scene::Mode::Templates);
  Object& a = scene.createObject("a");
  Object& b = scene.createObject("b");
  Object& item = scene.createObject("item", &a);
  a.transform().setLocal({5, 0, 0}, eulerToQuat({0, 90, 0}), {2, 2, 2});
  b.transform().setLocal({0, 3, 0}, eulerToQuat({0, 0, 0}), {1, 1, 1});
  item.transform().setLocalPosition({0, 0, 1});
  // This is (7, 0, 0): one unit forward, doubled and turned towards +x, starting from a at (5, 0,
  // 0).
  const Vec3 world = item.transform().position();
  const Vec3 forward = item.transform().forward();

  ASSERT_TRUE(item.setParent(&b, true));
  expectNear(item.transform().position(), world);
  expectNear(item.transform().forward(), forward);
  expectNear(item.transform().lossyScale(), {2, 2, 2});
  EXPECT_EQ(b.child(0), &item);
  EXPECT_EQ(a.childCount(), 0u);

  // Under b the local position became (7, -3, 0). Kept unchanged under a, it means another place
  // in the world, (5, -6, -14).
  const Vec3 local = item.transform().localPosition();
  ASSERT_TRUE(item.setParent(&a, false));
  expectNear(item.transform().localPosition(), local);
  expectNear(item.transform().position(), a.transform().transformPoint(local));

  ASSERT_TRUE(item.setParent(nullptr, true));
  expectNear(item.transform().position(), item.transform().localPosition());
  EXPECT_EQ(item.parent(), nullptr);
}

TEST(Transform, ChildrenKeepTheirOrder) {
  Scene scene(Scene::Mode::Templates);
  Object& parent = scene.createObject("parent");
  Object& first = scene.createObject("first", &parent);
  Object& second = scene.createObject("second", &parent);
  Object& third = scene.createObject("third", &parent);
  EXPECT_EQ(parent.child(0), &first);
  EXPECT_EQ(second.siblingIndex(), 1u);
  // Moves first to the end, giving second, third, first. Taking second out below then makes third
  // the child at 0.
  first.setSiblingIndex(2);
  EXPECT_EQ(parent.child(0), &second);
  EXPECT_EQ(parent.child(2), &first);
  second.setParent(nullptr);
  EXPECT_EQ(parent.child(0), &third);
  EXPECT_EQ(parent.child(5), nullptr);
}

}  // namespace
