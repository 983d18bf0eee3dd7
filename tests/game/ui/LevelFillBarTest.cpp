/*
 * Runs a LevelFillBar over real frames beside an image and moves the player towards a finish.
 * Disabled, the bar leaves the image alone; enabled and given both objects, it turns the player's
 * z into a share of the distance taken at that call.
 */
#include <gtest/gtest.h>

#include "game/ui/LevelFillBar.h"
#include "platform/core/Core.h"
#include "platform/time/FrameLoop.h"

using namespace platform;

namespace {

TEST(LevelFillBar, FillsWithTheRunToTheFinishLineAndStaysFull) {
  Scene scene;
  FrameLoop loop;
  Object& player = scene.createObject("player");
  Object& finish = scene.createObject("finish");
  finish.transform().setPosition({0, 0, 200});
  Object& bar = scene.createObject("bar");
  auto& image = bar.addComponent<UiImage>();
  image.fillAmount = 0.3f;
  auto& fill = bar.addComponent<game::LevelFillBar>();
  fill.setEnabled(false);
  loop.runFrame(scene, 0.02);
  EXPECT_EQ(image.fillAmount, 0.3f) << "idle until the run starts";

  fill.setEnabled(true);
  fill.GetTransforms(player, finish);
  EXPECT_EQ(fill.distanceToFinish(), 200.0f);
  finish.transform().setPosition({0, 0, 300});  // measured once, at the call
  // The distance stays 200 though the finish now stands at 300: 100 of 200 shows 0.5, and 250 is
  // held at 1.
  for (const auto& [z, shown] : {std::pair{0.0f, 0.0f}, {100.0f, 0.5f}, {250.0f, 1.0f}}) {
    player.transform().setPosition({0, 0, z});
    loop.runFrame(scene, 0.02);
    EXPECT_FLOAT_EQ(image.fill(), shown) << z;
  }
  player.transform().setPosition({0, 0, -5});
  loop.runFrame(scene, 0.02);
  EXPECT_EQ(image.fill(), 0.0f) << "behind the start shows empty";
}

}  // namespace
