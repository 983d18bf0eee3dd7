/*
 * Checks how saved numbers are read and written through the store that a scene provides. The ways
 * of reading differ in what a missing key leaves behind: a default written back, one that is also
 * flushed, or nothing at all.
 */
#include <gtest/gtest.h>

#include "game/flow/SavedProgress.h"
#include "platform/core/Scene.h"
#include "platform/store/MemorySettingsStore.h"

namespace {

namespace progress = game::progress;

struct ProgressFixture : testing::Test {
  // Declared before the scene, so the store is destroyed after the scene it was provided to.
  platform::MemorySettingsStore store;
  platform::Scene scene;
  void SetUp() override { scene.provide<platform::SettingsStore>(store); }
};

TEST_F(ProgressFixture, TheThreeWaysOfTreatingAMissingKey) {
  EXPECT_EQ(progress::readOrWriteDefault(scene, progress::kMoney, 0), 0);
  EXPECT_TRUE(store.hasKey("Money"));
  EXPECT_EQ(store.durable().count("Money"), 0u) << "written back without a flush";

  EXPECT_EQ(progress::readOrWriteDefaultFlushed(scene, progress::kFireRateUpgradeLevel, 1), 1);
  EXPECT_EQ(store.durable().at("FireRateUpgradeLevel"), 1);
  EXPECT_EQ(store.durable().at("Money"), 0) << "a flush makes every earlier write durable";

  EXPECT_EQ(progress::readOrDefault(scene, progress::kDamageUpgradedInLevel, 0), 0);
  EXPECT_FALSE(store.hasKey("damageUpgradedInLevel")) << "never created by a reader";

  // The last argument asks for no flush, so the 6 can be read back while the durable copy still
  // has no level.
  progress::write(scene, progress::kLevel, 6, false);
  EXPECT_EQ(progress::readOrWriteDefault(scene, progress::kLevel, 1), 6) << "visible at once";
  EXPECT_EQ(store.durable().count("level"), 0u);
}

#ifndef NDEBUG
// This check needs a build without NDEBUG, as the standard assert is compiled out otherwise. The
// statement runs in a child process whose error output must contain the text.
TEST(ProgressDeathTest, AGameWithoutAStoreStopsInsteadOfLosingProgress) {
  platform::Scene scene;
  EXPECT_DEATH(static_cast<void>(progress::readOrDefault(scene, progress::kLevel, 1)),
               "provided no store");
}
#endif

}  // namespace
