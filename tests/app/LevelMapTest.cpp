#include "app/LevelMap.h"

#include <gtest/gtest.h>

#include <sstream>

#include "app/support/TrackAssets.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/store/support/TempFolder.h"

namespace {

using app::MapPiece;

/// A one-piece-of-each track: floor, a block and an obstacle side by side.
struct SmallTrack {
  platform::Scene scene{platform::Scene::Mode::Templates};
  platform::Object& level = scene.createObject("Level");

  SmallTrack() {
    platform::registerPhysicsComponents();
    add("Floor", "Floor", {0.0f, -0.25f, 10.0f}, {8.0f, 0.5f, 20.0f});
    add("Block", "Hexagon", {-2.0f, 0.5f, 8.0f}, {1.0f, 1.0f, 1.0f});
    add("Spikes", "Obstacle", {2.0f, 0.5f, 14.0f}, {2.0f, 1.0f, 1.0f});
  }
  void add(const char* name, const char* tag, platform::Vec3 at, platform::Vec3 scale) {
    platform::Object& o = scene.createObject(name, &level);
    o.setTag(tag);
    o.transform().setLocalPosition(at);
    o.transform().setLocalScale(scale);
    o.addComponent<platform::BoxCollider>();
  }
};

TEST(LevelMap, NumbersThePiecesAndDrawsEachInItsKindsColourWhereItStands) {
  SmallTrack track;
  const std::vector<MapPiece> pieces = app::mapPieces(track.level);
  ASSERT_EQ(pieces.size(), 3u);
  EXPECT_EQ(pieces[1].number, 2);
  EXPECT_EQ(pieces[0].kind, MapPiece::Kind::Track);
  EXPECT_EQ(pieces[1].kind, MapPiece::Kind::Target);
  EXPECT_EQ(pieces[2].kind, MapPiece::Kind::Obstacle);
  ASSERT_EQ(pieces[2].footprints.size(), 1u);
  EXPECT_FLOAT_EQ(pieces[2].footprints[0].left, 1.0f);
  EXPECT_FLOAT_EQ(pieces[2].footprints[0].front, 14.5f);

  constexpr int kScale = 10;
  const platform::Image map = app::drawLevelMap(pieces, kScale);
  // x from -5.75 to 5.75, z from -1.75 to 21.75 with the margin: the run goes up.
  EXPECT_EQ(map.width, 115);
  EXPECT_EQ(map.height, 235);
  const auto at = [&](float x, float z) {
    return map.pixel(static_cast<int>((x + 5.75f) * kScale),
                     static_cast<int>((21.75f - z) * kScale));
  };
  const std::uint32_t floor = at(0.0f, 3.0f);
  const std::uint32_t block = at(-1.6f, 8.4f);   // off its number's label
  const std::uint32_t spikes = at(2.9f, 14.0f);  // off its number's label
  EXPECT_NE(block, floor);
  EXPECT_NE(spikes, floor);
  EXPECT_NE(spikes, block) << "targets and obstacles look apart";
  EXPECT_EQ(at(2.0f, 8.0f), floor) << "nothing where nothing stands";
  // The numbers beside their pieces: white digits in a black box, right of
  // the block (the digit 2 lights its middle row) and of the obstacle, in the
  // margin beside the track.
  const float twoAt = -1.5f + 1.0f;  // half the label and a margin of two dots
  EXPECT_EQ(at(twoAt, 8.0f) & 0xFFFFFFu, 0xFFFFFFu) << "the 2 right of the block";
  EXPECT_EQ(at(twoAt + 0.65f, 8.0f) & 0xFFFFFFu, 0u) << "with its outline beside it";
  EXPECT_EQ(at(3.0f + 1.0f, 14.0f) & 0xFFFFFFu, 0xFFFFFFu) << "the 3 right of the obstacle";
}

TEST(LevelMap, GatesShowTheGamesColoursAndNumbersStayInThePicture) {
  // A gate pair across the whole track: the good gate on the left in teal,
  // the bad one in orange; its number finds no room beside it and stays in.
  MapPiece pair;
  pair.number = 7;
  pair.kind = MapPiece::Kind::Gate;
  pair.z = 5.0f;
  pair.footprints = {{-4.0f, 0.0f, 4.5f, 5.5f, false}, {0.0f, 4.0f, 4.5f, 5.5f, true}};
  MapPiece floor;
  floor.kind = MapPiece::Kind::Track;
  floor.footprints = {{-4.4f, 4.4f, 0.0f, 10.0f, false}};
  constexpr int kScale = 10;
  const platform::Image map = app::drawLevelMap({floor, pair}, kScale);
  const auto at = [&](float x, float z) {
    return map.pixel(static_cast<int>((x + 6.15f) * kScale),
                     static_cast<int>((11.75f - z) * kScale)) &
           0xFFFFFFu;
  };
  const auto rgb = [](std::uint32_t r, std::uint32_t g, std::uint32_t b) {
    return r | g << 8 | b << 16;
  };
  EXPECT_EQ(at(-2.0f, 5.2f), rgb(31, 181, 168)) << "the good gate in teal";
  EXPECT_EQ(at(2.0f, 5.2f), rgb(232, 89, 12)) << "the bad gate in orange";
  bool digitSeen = false;
  for (int x = 0; x < map.width; ++x) {
    digitSeen = digitSeen ||
                (map.pixel(x, static_cast<int>((11.75f - 5.0f) * kScale)) & 0xFFFFFFu) == 0xFFFFFFu;
  }
  EXPECT_TRUE(digitSeen) << "the 7 is drawn inside the picture";
}

TEST(LevelMap, TheCommandDrawsALevelAndListsItsPieces) {
  store_test::TempFolder out;
  const std::string png = (out.path() / "level4.png").string();
  std::ostringstream report;
  ASSERT_EQ(app::writeLevelMap(apptest::trackAssets(), 4, png, report), 0) << report.str();
  EXPECT_NE(report.str().find("gate"), std::string::npos) << report.str();
  EXPECT_TRUE(std::filesystem::file_size(png) > 1000u);
  std::ostringstream missing;
  EXPECT_EQ(app::writeLevelMap(apptest::trackAssets(), 19, png, missing), 1);
  EXPECT_NE(missing.str().find("Levels/Level19"), std::string::npos) << missing.str();
}

}  // namespace
