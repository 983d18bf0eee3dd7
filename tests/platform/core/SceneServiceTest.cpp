/*
 * Checks that a scene hands back the very object last provided for a type, and null for a type
 * without one, which is why the tests compare addresses and not values.
 */
#include <gtest/gtest.h>

#include "platform/core/Scene.h"

namespace {

struct Store {
  int value = 0;
};
struct Assets {};

TEST(SceneService, AProvidedServiceIsFoundByTypeAndAnotherReplacesIt) {
  platform::Scene scene;
  EXPECT_EQ(scene.service<Store>(), nullptr) << "nothing provided yet";
  Store first{1};
  Store second{2};
  scene.provide(first);
  ASSERT_EQ(scene.service<Store>(), &first);
  EXPECT_EQ(scene.service<Assets>(), nullptr) << "each type is its own service";
  scene.provide(second);
  EXPECT_EQ(scene.service<Store>(), &second) << "the second replaces the first";
  platform::Scene other;
  EXPECT_EQ(other.service<Store>(), nullptr) << "services belong to one scene";
}

}  // namespace
