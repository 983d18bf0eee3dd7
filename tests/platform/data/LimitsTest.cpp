/*
 * Checks that oversized input is refused with a short error that names its source: a data file by
 * its size and kind, a template or a scene by the number of objects it would make. The first two
 * tests write their input into a Folder and read it back through readTextFile or Resources; the
 * third hands its text straight to loadScene. The object tests lower the limit on Resources before
 * loading, so that small generated input crosses it.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>

#include "platform/core/Scene.h"
#include "platform/data/BoundedFile.h"
#include "platform/data/Resources.h"
#include "platform/data/SceneBuilder.h"
#include "platform/data/SceneLoader.h"

namespace {

using namespace platform;
namespace fs = std::filesystem;

/// A folder of its own for one test, removed afterwards.
class Folder {
 public:
  Folder() {
    // mkdtemp replaces the six X's in place, so it needs a writable string, and the same string
    // then holds the folder's real name.
    std::string pattern = (fs::temp_directory_path() / "squadrun-data-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) {
      path_ = pattern;
    }
  }
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;
  ~Folder() {
    // With an error code, a failed removal is reported there and not thrown as a filesystem_error
    // out of the destructor.
    std::error_code error;
    fs::remove_all(path_, error);
  }
  [[nodiscard]] const fs::path& path() const noexcept { return path_; }
  void write(const fs::path& name, const std::string& text) const {
    fs::create_directories((path_ / name).parent_path());
    std::ofstream(path_ / name, std::ios::binary) << text;
  }

 private:
  fs::path path_;
};

TEST(DataLimits, AFileThatIsNoRegularFileOrTooLargeIsRefusedBeforeItFillsMemory) {
  Folder folder;
  folder.write("small.json", "{}");
  // One byte past the limit is refused, while exact.json, at the limit itself, is read.
  folder.write("large.json", std::string(kMaxDataFileBytes + 1, ' '));
  folder.write("exact.json", std::string(kMaxDataFileBytes, ' '));
  struct Case {
    fs::path file;
    const char* says;  // empty when it is read
  };
  // Reading /dev/zero never reaches an end, so its kind has to be checked and not the amount read.
  for (const Case& c :
       {Case{folder.path() / "small.json", ""}, Case{folder.path() / "exact.json", ""},
        Case{folder.path() / "large.json", "larger than 8 MB"}, Case{folder.path(), "is a folder"},
        Case{"/dev/zero", "not a regular file"},
        Case{folder.path() / "missing.json", "there is no file"}}) {
    SCOPED_TRACE(c.file.string());
    std::string text;
    LoadReport report;
    const bool read = readTextFile(c.file, "scenes/x.json", text, report);
    EXPECT_EQ(read, std::string_view(c.says).empty()) << report.text();
    if (!read) {
      ASSERT_EQ(report.errors.size(), 1u);
      // The error carries the name passed in as the second argument, not the path that was opened.
      EXPECT_EQ(report.errors[0].file, "scenes/x.json");
      EXPECT_NE(report.errors[0].message.find(c.says), std::string::npos) << report.text();
      EXPECT_TRUE(text.empty());
    }
  }
}

/// A template "Blow/Level<depth>" holding `fanOut` instances of the one below.
std::string fanOutTemplate(int depth, int fanOut) {
  std::string children;
  for (int i = 0; i < fanOut; ++i) {
    // With depth 1, the first child comes out as {"prefab": "Blow/Level0", "name": "C0"}; the
    // later ones have a comma before them.
    children += std::string(i == 0 ? "" : ",") + R"({"prefab": "Blow/Level)" +
                std::to_string(depth - 1) + R"(", "name": "C)" + std::to_string(i) + "\"}";
  }
  return R"({"objects": [{"name": "L)" + std::to_string(depth) + R"(", "children": [)" + children +
         "]}]}";
}

TEST(DataLimits, PrefabsThatMultiplyPastTheObjectLimitAreRefusedWithTheFileAndTheLimit) {
  // Six files of ten instances each would make a million objects; the limit
  // is lowered so that the test builds thousands, not a hundred thousand.
  Folder folder;
  folder.write("resources/Blow/Level0.json", R"({"objects": [{"name": "Leaf"}]})");
  for (int depth = 1; depth <= 6; ++depth) {
    folder.write("resources/Blow/Level" + std::to_string(depth) + ".json",
                 fanOutTemplate(depth, 10));
  }
  Resources resources(folder.path());
  EXPECT_EQ(resources.objectLimit(), SceneBuilder::kMaxObjects);
  resources.setObjectLimit(2000);
  // A level holds its root and ten copies of the level below: 1, 11, 111, 1111, then 11111. Level3
  // stays under 2000 and Level4 is the first to pass it, which is why the error for Level6 names
  // Level4's file.
  EXPECT_TRUE(resources.load("Blow/Level3")) << "a thousand objects are fine";
  const TemplateLoad load = resources.load("Blow/Level6");
  EXPECT_FALSE(load);
  const std::string text = load.report.text();
  EXPECT_NE(text.find("resources/Blow/Level4.json"), std::string::npos) << text;
  EXPECT_NE(text.find("more than 2000 objects"), std::string::npos) << text;
  EXPECT_LT(text.size(), 2000u) << "said once, not once an instance:\n" << text.substr(0, 1500);
}

TEST(DataLimits, ASceneOfManyPlainObjectsStopsAtTheLimitToo) {
  Folder folder;
  Resources resources(folder.path());
  resources.setObjectLimit(500);
  std::string objects;
  // The loop includes 500, so it writes 501 objects, one more than the limit.
  for (int i = 0; i <= 500; ++i) {
    objects += std::string(i == 0 ? "" : ",") + R"({"name": "O"})";
  }
  Scene scene;
  const LoadReport report =
      loadScene(R"({"objects": [)" + objects + "]}", "big.json", scene, {&resources});
  ASSERT_EQ(report.errors.size(), 1u) << report.text().substr(0, 500);
  EXPECT_EQ(report.errors[0].file, "big.json");
  EXPECT_NE(report.errors[0].message.find("more than 500 objects"), std::string::npos);
  EXPECT_TRUE(scene.roots().empty()) << "nothing of a refused file goes in";
}

}  // namespace
