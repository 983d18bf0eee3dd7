#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/core/Core.h"

using namespace platform;

namespace {

using HandleTableDeathTest = testing::Test;

// In a fresh process: a scene made before the first handle, owned by a static,
// is destroyed at exit after everything made later, the handle table included.
TEST(HandleTableDeathTest, OutlivesScenesThatStaticsOwn) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        static Scene scene;
        scene.createObject("kept");
        std::exit(0);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
