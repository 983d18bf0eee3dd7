#pragma once

// A copy of the shipped assets in a folder of its own, with files replaced by
// a test, and `squadrun check-levels` run over it.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/CheckLevels.h"
#include "app/support/HeadlessRun.h"
#include "platform/store/support/TempFolder.h"

namespace apptest {

struct BrokenAssets {
  store_test::TempFolder root;
  BrokenAssets() {
    std::filesystem::copy(kAssets, root.path(), std::filesystem::copy_options::recursive);
  }
  void write(const char* file, const std::string& text) const {
    std::ofstream(root.path() / file) << text;
  }
  /// The check's report, expecting it to end with `expectedCode`.
  [[nodiscard]] std::string check(int expectedCode = 1) const {
    std::ostringstream report;
    EXPECT_EQ(app::checkLevels(root.path(), report), expectedCode) << report.str();
    return report.str();
  }
};

}  // namespace apptest
