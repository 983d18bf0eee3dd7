/*
 * Checks that replaceFile() writes several byte ranges as one file, makes missing folders and
 * swaps the result in whole, so that a failure leaves the old content alone and no leftover beside
 * it. Each test works in a TempFolder of its own and reads or lists what is on disk afterwards.
 */
#include "platform/core/ReplaceFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "platform/store/support/TempFolder.h"

namespace replace_file_test {

namespace fs = std::filesystem;
using store_test::readBytes;

// The span only views the text, so the string has to outlive its use. The temporary made for an
// empty literal lasts until the end of the whole call expression, which is long enough for the
// call below.
std::span<const unsigned char> bytesOf(const std::string& text) {
  return {reinterpret_cast<const unsigned char*>(text.data()), text.size()};
}

std::vector<std::string> namesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  return names;
}

TEST(ReplaceFile, WritesItsPartsInOrderOverTheOldFileAndMakesTheFolder) {
  const store_test::TempFolder folder;
  const fs::path file = folder.path() / "cache" / "deeper" / "program.bin";
  const std::string head = "head";
  const std::string body = "body";
  ASSERT_TRUE(platform::replaceFile(file, {bytesOf(head), bytesOf(""), bytesOf(body)}));
  EXPECT_EQ(readBytes(file), "headbody");
  const std::string shorter = "new";
  ASSERT_TRUE(platform::replaceFile(file, {bytesOf(shorter)}));
  // Writing three bytes over the old eight in place would leave "newdbody".
  EXPECT_EQ(readBytes(file), "new") << "replaced whole, not written over in place";
  EXPECT_EQ(namesIn(file.parent_path()), std::vector<std::string>{"program.bin"})
      << "nothing left beside it";
}

TEST(ReplaceFile, AFailedWriteLeavesWhatWasThereAndNothingBesideIt) {
  const store_test::TempFolder folder;
  const std::string bytes = "new";
  // The target is a folder with a file in it: the rename over it fails.
  const fs::path taken = folder / "atlas.bin";
  fs::create_directories(taken);
  store_test::writeBytes(taken / "keep", "kept");
  EXPECT_FALSE(platform::replaceFile(taken, {bytesOf(bytes)}));
  EXPECT_TRUE(fs::is_directory(taken));
  EXPECT_EQ(readBytes(taken / "keep"), "kept");
  EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"atlas.bin"});

  // The folder cannot be made: a plain file stands where it would go.
  store_test::writeBytes(folder / "plain", "x");
  EXPECT_FALSE(platform::replaceFile(folder / "plain" / "file.bin", {bytesOf(bytes)}));
  EXPECT_EQ(readBytes(folder / "plain"), "x");
}

}  // namespace replace_file_test
