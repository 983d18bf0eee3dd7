/*
 * Checks that LayerTable finds layers by name, giving -1 for an unknown one, and that setting one
 * pair of the collision matrix sets the mirrored pair as well.
 */
#include <gtest/gtest.h>

#include "platform/core/Layers.h"

using namespace platform;

namespace {

TEST(Layers, NamesAndACollisionMatrixThatStaysSymmetric) {
  LayerTable layers;
  layers.setName(8, "Bullet");
  EXPECT_EQ(layers.find("Bullet"), 8);
  EXPECT_EQ(layers.find("Default"), 0);
  EXPECT_EQ(layers.find("Nothing"), -1);
  EXPECT_TRUE(layers.collides(8, 8));
  layers.setCollides(8, 9, false);
  EXPECT_FALSE(layers.collides(8, 9));
  EXPECT_FALSE(layers.collides(9, 8));
  EXPECT_TRUE(layers.collides(8, 0));
  layers.setCollides(9, 8, true);
  EXPECT_TRUE(layers.collides(8, 9));
}

}  // namespace
