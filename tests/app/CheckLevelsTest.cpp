#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/CheckLevels.h"
#include "platform/store/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;
const fs::path kAssets = fs::path(SR_SOURCE_DIR) / "assets";

/// The shipped Level1 template, to be bent into a fault.
Json level1() {
  std::ifstream in(kAssets / "resources/Levels/Level1.json");
  return Json::parse(in);
}

Json& child(Json& level, const std::string& name) {
  for (Json& object : level["objects"][0]["children"]) {
    if (object["name"] == name) {
      return object;
    }
  }
  ADD_FAILURE() << "Level1 has no " << name;
  static Json none;
  return none;
}

void removeChild(Json& level, const std::string& name) {
  Json& children = level["objects"][0]["children"];
  for (auto it = children.begin(); it != children.end(); ++it) {
    if ((*it)["name"] == name) {
      children.erase(it);
      return;
    }
  }
  ADD_FAILURE() << "Level1 has no " << name;
}

/// Adds an override to the level's Track instance (its floor, rails, finish line).
void overrideTrack(Json& level, Json change) {
  child(level, "Track")["overrides"].push_back(std::move(change));
}

struct TrackCase {
  const char* name;
  void (*bend)(Json& level);
  std::vector<const char*> says;  // empty: the level passes
};

TEST(CheckLevels, RefusesALevelThatCannotBePlayedToItsEnd) {
  const TrackCase cases[] = {
      {"no track",
       [](Json& l) { removeChild(l, "Track"); },
       {"no floor under the squad's start", "no finish line ahead of the squad"}},
      {"floor far below the start",
       [](Json& l) {
         overrideTrack(l, {{"object", "Floor"}, {"transform", {{"position", {0, -40, 0}}}}});
       },
       {"no floor under the squad's start"}},
      {"floor switched off",
       [](Json& l) {
         overrideTrack(l, {{"object", "Floor"}, {"active", false}});
       },
       {"no floor under the squad's start"}},
      {"floor beside the start",
       [](Json& l) {
         overrideTrack(l, {{"object", "Floor"}, {"transform", {{"position", {30, -0.25, 0}}}}});
       },
       {"no floor under the squad's start"}},
      {"finish line switched off",
       [](Json& l) {
         overrideTrack(l, {{"object", "FinishLine"}, {"active", false}});
       },
       {"no finish line ahead of the squad"}},
      {"finish line behind the start",
       [](Json& l) { child(l, "Track")["overrides"][0]["fields"]["length"] = -5.0; },
       {"field \"Track.length\""}},
      {"a track of a million units",
       [](Json& l) { child(l, "Track")["overrides"][0]["fields"]["length"] = 1e6; },
       {"\"Level1/Track/Floor\"", "more than 10000"}},
      {"as shipped", [](Json&) {}, {}},
  };
  for (const TrackCase& c : cases) {
    SCOPED_TRACE(c.name);
    store_test::TempFolder assets;
    fs::copy(kAssets, assets.path(), fs::copy_options::recursive);
    Json level = level1();
    c.bend(level);
    std::ofstream(assets.path() / "resources/Levels/Level1.json") << level.dump(2);
    std::ostringstream report;
    const int code = app::checkLevels(assets.path(), report);
    const std::string text = report.str();
    EXPECT_EQ(code, c.says.empty() ? 0 : 1) << text;
    for (const char* says : c.says) {
      EXPECT_NE(text.find(says), std::string::npos) << text;
    }
    if (!c.says.empty()) {
      EXPECT_NE(text.find("FAULT Levels/Level1"), std::string::npos) << text;
      EXPECT_NE(text.find("resources/Levels/Level1.json"), std::string::npos) << text;
      EXPECT_NE(text.find("every level whose template is missing plays this one"),
                std::string::npos)
          << text;
    }
  }
}

TEST(CheckLevels, ChecksEveryFileInTheFolderAndSaysWhichTheGameNeverAsksFor) {
  store_test::TempFolder assets;
  fs::copy(kAssets, assets.path(), fs::copy_options::recursive);
  Json broken = level1();
  overrideTrack(broken, {{"object", "FinishLine"}, {"active", false}});
  std::ofstream(assets.path() / "resources/Levels/Level05.json") << broken.dump(2);
  std::ofstream(assets.path() / "resources/Levels/Bonus.json") << level1().dump(2);
  std::ofstream(assets.path() / "resources/Levels/notes.txt") << "ideas for level 3";
  std::ostringstream report;
  EXPECT_EQ(app::checkLevels(assets.path(), report), 1);
  const std::string text = report.str();
  EXPECT_NE(text.find("FAULT Levels/Level05 (the game never asks for this name"), std::string::npos)
      << text;
  EXPECT_NE(text.find("ok    Levels/Bonus (the game never asks for this name"), std::string::npos)
      << text;
  EXPECT_NE(text.find("skip  Levels/notes.txt"), std::string::npos) << text;
  EXPECT_NE(text.find("ok    Levels/Level1\n"), std::string::npos) << text;
}

}  // namespace
