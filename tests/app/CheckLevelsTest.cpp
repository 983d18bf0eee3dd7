/*
 * Runs app::checkLevels on a throwaway copy of the test assets and judges it by its return code
 * and the text it writes. A test copies kAssets into a TempFolder, writes level files into
 * resources/Levels and then calls the checker, so the files must be written and closed before that
 * call. The first half bends the Level1 fixture through small JSON helpers. The placement half
 * builds its levels from nothing, so that lengths and positions are exact numbers the expected
 * messages can quote.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/CheckLevels.h"
#include "app/support/TrackAssets.h"
#include "platform/store/support/TempFolder.h"

namespace check_levels_test {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;
using apptest::kAssets;

/// A bare track, the test tracks' Level1, to be bent into a fault.
Json level1() {
  // The last two arguments make a syntax error throw and let the parser skip comments in the file.
  // A file that cannot be opened reads as empty input, so it throws here too.
  std::ifstream in(fs::path(SR_SOURCE_DIR) / "tests/app/fixtures/tracks/Level1.json");
  return Json::parse(in, nullptr, true, true);
}

// Returns a reference into the level, so writing through it changes the caller's JSON. Only the
// direct children of the first root object are searched, and the first match wins.
Json& child(Json& level, const std::string& name) {
  for (Json& object : level["objects"][0]["children"]) {
    if (object["name"] == name) {
      return object;
    }
  }
  // The failure is recorded but does not stop the test, so something must still be returned. The
  // null value is static to keep the reference valid after the call.
  ADD_FAILURE() << "Level1 has no " << name;
  static Json none;
  return none;
}

// Removes the first child with that name and reports a test failure when there is none.
void removeChild(Json& level, const std::string& name) {
  Json& children = level["objects"][0]["children"];
  for (auto it = children.begin(); it != children.end(); ++it) {
    if ((*it)["name"] == name) {
      children.erase(it);
      // Erasing invalidates the iterator, so the loop must end here.
      return;
    }
  }
  ADD_FAILURE() << "Level1 has no " << name;
}

/// Adds an override to the level's Track instance (its floor, rails, finish line).
void overrideTrack(Json& level, Json change) {
  // Appends, so the overrides the fixture already has keep their positions. The cases that edit
  // overrides[0] depend on that.
  child(level, "Track")["overrides"].push_back(std::move(change));
}

struct TrackCase {
  const char* name;
  // A plain function pointer, so the lambdas in the table cannot capture anything.
  void (*bend)(Json& level);
  std::vector<const char*> says;  // empty: the level passes
};

TEST(CheckLevels, RefusesALevelThatCannotBePlayedToItsEnd) {
  // The two length cases write into overrides[0], which must stay the fixture override that holds
  // the track's length. A negative length is reported as a bad field, not as a missing finish
  // line.
  const TrackCase cases[] = {
      {"no track",
       [](Json& l) { removeChild(l, "Track"); },
       {"no floor under the squad's start", "no finish line ahead of the squad"}},
      {"floor far below the start",
       [](Json& l) {
         // The floor stays active but sits 40 units down, so having a floor somewhere is not
         // enough to pass.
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
         // Moves the floor 30 units sideways, so the start has nothing under it although the floor
         // is still on.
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
    // Read afresh for each case, so one bend cannot leak into the next.
    Json level = level1();
    c.bend(level);
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before checkLevels reads it.
    std::ofstream(assets.path() / "resources/Levels/Level1.json") << level.dump(2);
    std::ostringstream report;
    const int code = app::checkLevels(assets.path(), report);
    const std::string text = report.str();
    EXPECT_EQ(code, c.says.empty() ? 0 : 1) << text;
    for (const char* says : c.says) {
      EXPECT_NE(text.find(says), std::string::npos) << text;
    }
    // A refusal must also name the level, its file and the consequence: this level stands in for
    // those whose template is missing.
    if (!c.says.empty()) {
      EXPECT_NE(text.find("FAULT Levels/Level1"), std::string::npos) << text;
      EXPECT_NE(text.find("resources/Levels/Level1.json"), std::string::npos) << text;
      EXPECT_NE(text.find("every level whose template is missing plays this one"),
                std::string::npos)
          << text;
    }
  }
}

// The checker goes by what is in the folder, not by the names the game asks for. A broken Level05
// therefore fails the run even though its name is never asked for, while a good Bonus passes with
// the same remark.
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
  // The line break straight after the name proves that a name the game does ask for gets no
  // remark.
  EXPECT_NE(text.find("ok    Levels/Level1\n"), std::string::npos) << text;
}

}  // namespace check_levels_test

namespace check_levels_test::placement {

Json piece(const char* prefab, const char* name, double x, double y, double z) {
  return {{"prefab", prefab}, {"name", name}, {"transform", {{"position", {x, y, z}}}}};
}

// Only x and z vary. The expected messages show the obstacle's extent: 1.2 to either side in x and
// 0.25 in z.
Json obstacle(const char* name, double x, double z) {
  return piece("Targets/Obstacle", name, x, 0.6, z);
}

/// A level of `length` units with the given pieces on its track.
Json levelOf(double length, std::vector<Json> pieces) {
  Json children = Json::array();
  // The inner braces make overrides an array holding one object. Dropping a pair would turn it
  // into a different JSON shape.
  children.push_back({{"prefab", "Track/Track"},
                      {"name", "Track"},
                      {"overrides", {{{"component", "Track"}, {"fields", {{"length", length}}}}}}});
  for (Json& p : pieces) {
    children.push_back(std::move(p));
  }
  // The root's name is the first part of the paths in the report, such as "Level1/Wide".
  return {{"objects", {{{"name", "Level1"}, {"children", children}}}}};
}

struct Case {
  const char* what;
  Json level;
  // Copied to LevelCheck::complete. It decides whether a level of the wrong duration is a note or
  // a fault.
  bool complete;
  int code;
  std::vector<const char*> says;
};

TEST(CheckLevels, NamesAPieceOffTheTrackTwoThatOverlapAndALevelOfAnotherLength) {
  // An obstacle at x 3.5 spans 3.5 - 1.2 = 2.3 to 4.7, and one at z 245 ends at 245.25. A and B
  // overlap because they span x -1.2 to 1.2 and -0.2 to 2.2, with z ranges that also cross.
  // Durations are length over 6 units a second: 120 gives 20 s and 420 gives 70 s, both outside 30
  // to 60.
  const Case cases[] = {
      {"pieces well placed",
       levelOf(240, {obstacle("A", -2.2, 50), obstacle("B", 2.2, 50)}),
       false,
       0,
       {}},
      {"beside the rail",
       levelOf(240, {obstacle("Wide", 3.5, 50)}),
       false,
       1,
       {"piece \"Level1/Wide\" reaches from x 2.3 to 4.7: off the track"}},
      {"behind the start",
       levelOf(240, {obstacle("Early", 0, -5)}),
       false,
       1,
       {"piece \"Level1/Early\" starts at z -5.25, behind the squad's start"}},
      {"past the finish line",
       levelOf(240, {obstacle("Late", 0, 245)}),
       false,
       1,
       {"piece \"Level1/Late\" reaches z 245.25, past the finish line at z 240"}},
      {"a letter card of the bonus run past the finish line",
       levelOf(240, {piece("Bonus/LetterCard", "Card", -1.3, 1.0, 250)}),
       false,
       0,
       {}},
      {"two pieces on one spot",
       levelOf(240, {obstacle("A", 0, 50), obstacle("B", 1, 50.2)}),
       false,
       1,
       {"pieces \"Level1/A\" and \"Level1/B\" overlap"}},
      {"a short level while the levels are being designed",
       levelOf(120, {}),
       false,
       0,
       {"note  resources/Levels/Level1.json: the squad reaches the finish line after 20.0 s at 6 "
        "units a second: a level runs 30 to 60 s"}},
      {"a long level once they are complete",
       levelOf(420, {}),
       true,
       1,
       {"resources/Levels/Level1.json: the squad reaches the finish line after 70.0 s",
        "FAULT Levels/Level1", "FAULT 26 of the templates the game asks for are missing"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    store_test::TempFolder assets;
    fs::copy(kAssets, assets.path(), fs::copy_options::recursive);
    // Clears the copied levels so that the two files written below are the only templates, which
    // fixes the missing count at 26.
    for (const auto& entry : fs::directory_iterator(assets.path() / "resources/Levels")) {
      fs::remove(entry.path());
    }
    std::ofstream(assets.path() / "resources/Levels/Level1.json") << c.level.dump(2);
    // At 240 units this level takes 40 s, within the limits, so it adds no duration fault of its
    // own.
    std::ofstream(assets.path() / "resources/Levels/Level2.json") << levelOf(240, {}).dump(2);
    std::ostringstream report;
    app::LevelCheck check;
    check.complete = c.complete;
    const int code = app::checkLevels(assets.path(), report, check);
    const std::string text = report.str();
    EXPECT_EQ(code, c.code) << text;
    for (const char* says : c.says) {
      EXPECT_NE(text.find(says), std::string::npos) << says << "\n" << text;
    }
  }
}

}  // namespace check_levels_test::placement
