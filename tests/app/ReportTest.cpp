/*
 * Checks where diagnostic messages end up: in an installed report sink, on the terminal through
 * the app's own sink, or on standard error when no sink is installed. Each test sets up its route,
 * provokes a message and then reads either the recorded strings or the captured stderr. The
 * installed sink is state shared by the whole process, so the tests hold it in a scoped object
 * that ends with the test body. The last test runs in debug builds alone and watches a child
 * process die.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "app/TerminalReport.h"
#include "app/support/TrackAssets.h"
#include "platform/core/Report.h"
#include "platform/render/gl/Gl.h"
#include "platform/render/gl/OffscreenWindow.h"
#include "platform/store/support/TempFolder.h"

namespace {

using apptest::kAssets;

/// A report hook that keeps what it hears.
struct HeardReports final : platform::ReportSink {
  // Owned copies, because a string_view passed to message() need not outlive that call, while the
  // test reads the texts after init() has returned.
  std::vector<std::string> messages;
  void message(std::string_view text) override { messages.emplace_back(text); }

  [[nodiscard]] bool heard(std::string_view part) const {
    for (const std::string& m : messages) {
      if (m.find(part) != std::string::npos) {
        return true;
      }
    }
    return false;
  }
};

TEST(Reports, TheStoreAndTheLoaderSpeakThroughTheAppsHook) {
  store_test::TempFolder data;
  // The temporary stream closes at the end of its statement, so the text is in the file before the
  // game looks for it.
  std::ofstream(data.path() / "settings.db") << "not a store at all, only some text";
  const std::filesystem::path scene = data.path() / "broken.json";
  std::ofstream(scene) << R"({"objects": [{"name": "Ball", "components": [{"type": "Nothing"}]}]})";
  app::Options options;
  options.dataDir = data.path().string();
  options.scenePath = scene.string();

  HeardReports hook;
  // Installed before the game is built and, being declared earlier, removed after the game is
  // destroyed, so messages from construction and teardown reach the hook too.
  const platform::ScopedReportSink installed(hook);
  app::GameApp game(options, nullptr, kAssets);
  testing::internal::CaptureStderr();
  EXPECT_FALSE(game.init());
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "nothing goes around the hook";
  EXPECT_TRUE(hook.heard("settings.db")) << "the store's damaged file";
  EXPECT_TRUE(hook.heard("the scene was not loaded")) << "the loader's fault";
  EXPECT_TRUE(hook.heard("\"Nothing\"")) << "with its report";
  for (const std::string& m : hook.messages) {
    EXPECT_NE(m.back(), '\n') << "the hook adds its own line ends: " << m;
  }
}

TEST(Reports, TheTerminalPutsEachMessageOnItsOwnLines) {
  app::TerminalReport terminal;
  const platform::ScopedReportSink installed(terminal);
  testing::internal::CaptureStderr();
  platform::report("the scene was not loaded:\nscene.json: a fault\n");
  // The first message ends in a newline and this one does not, yet each must finish with exactly
  // one. The prefix goes before a message, not before each of its lines.
  platform::report("one more");
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "squadrun: the scene was not loaded:\nscene.json: a fault\nsquadrun: one more\n");
}

TEST(Reports, WithoutAHookMessagesGoToStandardError) {
  // A sink left behind by an earlier test would swallow the message and leave the captured text
  // empty.
  ASSERT_EQ(platform::reportSink(), nullptr);
  testing::internal::CaptureStderr();
  platform::report("a tool's message");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "a tool's message\n");
}

#ifndef NDEBUG
// A failed GL call stops a debug build; its message reaches the hook first.
TEST(ReportsDeathTest, AGlErrorReachesTheHookBeforeTheDebugBuildStops) {
  struct Echo final : platform::ReportSink {
    // Prints instead of storing: the death test matches the child's stderr, and a list kept in
    // memory would be lost with the child. The precision argument is needed because a string_view
    // has no terminating zero.
    void message(std::string_view text) override {
      std::fprintf(stderr, "hook heard: %.*s\n", static_cast<int>(text.size()), text.data());
    }
  };
  {
    std::string error;
    if (render_test::openOffscreenWindow(64, 64, error) == nullptr) {
      GTEST_SKIP() << "no OpenGL ES 3.0 here: " << error;
    }
  }
  // The driver's threads do not survive a fork: the child starts afresh.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // glEnable only records the error in the context; checkGl reads it, reports it and ends the
  // process. 0x0500 is the value of GL_INVALID_ENUM.
  EXPECT_DEATH(
      {
        Echo hook;
        const platform::ScopedReportSink installed(hook);
        std::string error;
        const auto window = render_test::openOffscreenWindow(64, 64, error);
        platform::gl::glEnable(0x7fff);  // no such capability: GL_INVALID_ENUM
        platform::gl::checkGl("a test's call");
      },
      "hook heard: GL error 0x0500 in a test's call");
}
#endif

}  // namespace
