/*
 * Checks in which order the places for the game's assets are tried, and what the search reports
 * when it fails. The search tests build folders in a TempFolder and pass findAssets the option,
 * the variable's value and the program's folder as plain arguments. The last test checks that the
 * command line accepts the option with and without a command.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/AssetFolder.h"
#include "app/CommandLine.h"
#include "platform/store/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

/// Makes `folder` look like an assets folder.
void fillWithAssets(const fs::path& folder) {
  // An ofstream makes no folders, so they have to exist before the file is opened.
  fs::create_directories(folder / "scenes");
  std::ofstream(folder / "scenes" / "game.json") << "{}";
}

TEST(AssetFolder, TheOptionThenTheVariableThenBesideTheProgramThenTheInstallPrefix) {
  store_test::TempFolder temp;
  const fs::path bin = temp / "prefix" / "bin";
  fs::create_directories(bin);
  const fs::path installed = temp / "prefix" / "share" / "squadrun" / "assets";
  const fs::path beside = bin / "assets";
  const fs::path option = temp / "mine";
  const fs::path variable = temp / "theirs";
  // The folder beside the program is left out here, so that the first search falls through to the
  // install prefix.
  for (const fs::path& folder : {installed, option, variable}) {
    fillWithAssets(folder);
  }

  // From here each search adds a stronger place while the weaker ones stay filled, which proves
  // the order and not just that a place is found.
  EXPECT_EQ(app::findAssets("", nullptr, bin).found, installed) << "the install prefix";
  fillWithAssets(beside);
  EXPECT_EQ(app::findAssets("", nullptr, bin).found, beside) << "beside the program comes first";
  EXPECT_EQ(app::findAssets("", variable.c_str(), bin).found, variable);
  EXPECT_EQ(app::findAssets(option.string(), variable.c_str(), bin).found, option);
}

TEST(AssetFolder, AFolderGivenRelativeIsFoundAsAnAbsoluteOne) {
  // The game joins the files it reads to the folder: a relative one, joined
  // twice, named no file.
  store_test::TempFolder temp;
  fillWithAssets(temp / "mine");
  const fs::path before = fs::current_path();
  fs::current_path(temp.path());
  const app::AssetSearch search = app::findAssets("mine", nullptr, {});
  // The working directory belongs to the whole process, so it is restored before an assertion can
  // leave the test.
  fs::current_path(before);
  ASSERT_TRUE(search.ok()) << search.error;
  EXPECT_TRUE(search.found.is_absolute());
  // Both sides are made canonical because the temporary folder may be reached through a symbolic
  // link.
  EXPECT_EQ(fs::canonical(search.found), fs::canonical(temp / "mine"));
}

TEST(AssetFolder, SaysWhereItLookedWhenNoPlaceHoldsThem) {
  store_test::TempFolder temp;
  const fs::path bin = temp / "moved";
  fs::create_directories(bin / "assets");  // a folder, but no game in it
  // An empty variable counts as unset: the error names the default places.
  const app::AssetSearch nowhere = app::findAssets("", "", bin);
  EXPECT_FALSE(nowhere.ok());
  EXPECT_NE(nowhere.error.find((bin / "assets").string()), std::string::npos) << nowhere.error;
  // The prefix is the parent of the program's folder, here temp itself.
  EXPECT_NE(nowhere.error.find((temp / "share" / "squadrun" / "assets").string()),
            std::string::npos)
      << nowhere.error;
  EXPECT_NE(nowhere.error.find("--assets"), std::string::npos) << nowhere.error;
  EXPECT_NE(nowhere.error.find(app::kAssetsVariable), std::string::npos) << nowhere.error;

  // A folder named by the player that holds no game is said to be so, not passed over.
  const app::AssetSearch wrong = app::findAssets((temp / "typo").string(), nullptr, bin);
  EXPECT_FALSE(wrong.ok());
  EXPECT_NE(wrong.error.find("given by --assets"), std::string::npos) << wrong.error;
  // With good assets now beside the program, only a variable that is held to can make the search
  // fail.
  fillWithAssets(bin / "assets");
  EXPECT_FALSE(app::findAssets("", (temp / "typo").c_str(), bin).ok())
      << "a variable that names no assets is not passed over either";
}

TEST(AssetFolder, EveryCommandTakesTheOption) {
  for (const std::vector<std::string>& args : {std::vector<std::string>{"--assets", "a"},
                                               {"sim", "--assets", "a"},
                                               {"check-levels", "--assets", "a"}}) {
    const auto parsed = app::parseCommandLine(args);
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    EXPECT_EQ(parsed.options.assetsDir, "a");
  }
  // An empty folder name is refused at parsing.
  EXPECT_FALSE(app::parseCommandLine({"--assets", ""}).ok());
}

}  // namespace
