/*
 * Pins down how a Ref behaves as its target goes away: it reads as null once the object has been
 * destroyed or its scene is gone, and stays null when new objects are made afterwards. Refs also
 * convert to a base type and compare by target, and misuse ends a debug build with a message.
 */
#include <gtest/gtest.h>

#include "platform/core/Core.h"
#include "platform/time/FrameLoop.h"

using namespace platform;

namespace {

struct Plain : Behaviour {
  SR_COMPONENT(Plain, Behaviour)
};

TEST(Ref, TurnsNullWhenItsTargetIsDestroyedAndStaysNull) {
  Scene scene;
  FrameLoop loop;
  Ref<Object> empty;
  EXPECT_FALSE(empty);
  EXPECT_EQ(empty.get(), nullptr);

  Object& first = scene.createObject("first");
  Ref<Object> ref = first;
  EXPECT_EQ(ref.get(), &first);
  first.destroy();
  // destroy() leaves the object in place for the rest of the frame, so a frame has to run before
  // the Ref is expected to be null.
  loop.runFrame(scene, 0.016);
  EXPECT_FALSE(ref);

  // A new object may reuse the slot; the old handle must not see it.
  for (int i = 0; i < 4; ++i) {
    scene.createObject("reuse");
  }
  EXPECT_FALSE(ref);
}

TEST(Ref, ConvertsToABaseAndComparesByTarget) {
  Scene scene;
  Object& object = scene.createObject("o");
  Plain& plain = object.addComponent<Plain>();
  Ref<Plain> typed = plain;
  Ref<Behaviour> base = typed;
  EXPECT_EQ(base.get(), &plain);
  EXPECT_TRUE(base == typed);
  base = nullptr;
  EXPECT_FALSE(base);
}

TEST(Ref, RefsOfAnUnloadedSceneAreNull) {
  Ref<Object> ref;
  {
    Scene scene;
    ref = &scene.createObject("gone");
    EXPECT_TRUE(ref);
  }
  EXPECT_FALSE(ref);
}

#ifndef NDEBUG
using RefDeathTest = testing::Test;

TEST(RefDeathTest, MisuseStopsWithAMessageInDebugBuilds) {
  // Runs each death test in a freshly started copy of the test program instead of a plain fork.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        Scene scene;
        Object& parent = scene.createObject("parent");
        Object& child = scene.createObject("child", &parent);
        parent.setParent(&child);
      },
      "under itself or one of its descendants");
  EXPECT_DEATH(
      {
        Ref<Object> ref;
        (void)ref->name();
      },
      "target is gone");
  EXPECT_DEATH(
      {
        Scene scene;
        scene.createObject("x").setLayer(40);
      },
      "layer must be in 0..31");
}
#endif

}  // namespace
