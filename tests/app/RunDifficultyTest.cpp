#include "app/RunDifficulty.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/core/Trace.h"
#include "platform/physics/BoxCollider.h"

namespace {

using app::RunDifficulty;
using platform::BoxCollider;
using platform::Object;
using platform::Scene;
using platform::Vec3;

/// A piece on the track, seen from above: its tag, centre and width; 0.5 deep.
struct Piece {
  const char* tag;
  float x;
  float z;
  float width = 2.4f;  // an obstacle's
};

struct Squeezes {
  const char* what;
  float squadX;
  std::vector<Piece> pieces;
  int squeezes;
  float squadHeight = 0.0f;  ///< above the floor: in a ramp's jump
};

/// Two runners side by side, 0.84 wide and 1 apart, as the game's squad
/// starts: 1.84 units from the left edge of one to the right edge of the other.
Object& makeSquad(Scene& scene, float x) {
  Object& squad = scene.createObject("Player");
  squad.transform().setPosition({x, 0.0f, 0.0f});
  for (const float side : {-0.5f, 0.5f}) {
    Object& member = scene.createObject("Member", &squad);
    member.transform().setLocalPosition({side, 0.0f, 0.0f});
    Object& hitbox = scene.createObject("Hitbox", &member);
    hitbox.addComponent<BoxCollider>().setSize({0.84f, 1.0f, 0.72f});
  }
  return squad;
}

/// Runs the squad forward by a tenth of a unit a frame (6 units a second at
/// 1/60 s) from z = 0 past every piece, observing each frame.
int squeezesOf(const Squeezes& track) {
  Scene scene(Scene::Mode::Templates);
  for (const Piece& piece : track.pieces) {
    Object& object = scene.createObject(piece.tag);
    object.setTag(piece.tag);
    object.transform().setPosition({piece.x, 0.6f, piece.z});
    object.addComponent<BoxCollider>().setSize({piece.width, 1.2f, 0.5f});
  }
  Object& squad = makeSquad(scene, track.squadX);
  RunDifficulty difficulty;
  for (int frame = 0; frame <= 250; ++frame) {
    squad.transform().setPosition(
        {track.squadX, track.squadHeight, 0.1f * static_cast<float>(frame)});
    difficulty.observe(scene, squad);
  }
  return difficulty.squeezes();
}

TEST(RunDifficulty, CountsThePassagesThatLeaveTheSquadLessThanAUnitOfRoom) {
  // Obstacles 2.4 wide: one centred at +-2.37 leaves a gap of 2.34 between
  // them, half a unit more than the squad's 1.84.
  const std::vector<Squeezes> tracks = {
      {"a gap half a unit wider than the squad",
       0.0f,
       {{"Obstacle", -2.37f, 10.0f}, {"Obstacle", 2.37f, 10.0f}},
       1},
      {"a gap two units wider is a wide way",
       0.0f,
       {{"Obstacle", -3.12f, 10.0f}, {"Obstacle", 3.12f, 10.0f}},
       0},
      {"hexagon blocks and enemies narrow it as obstacles do",
       0.0f,
       {{"Hexagon", -1.9f, 10.0f, 1.4f}, {"Enemy", 1.9f, 10.0f, 1.4f}},
       1},
      {"the track's edge closes a passage as a piece does", 2.9f, {{"Obstacle", 0.6f, 10.0f}}, 1},
      {"the same piece with the squad in the middle of the track",
       -2.0f,
       {{"Obstacle", 0.6f, 10.0f}},
       0},
      {"a passage held over two rows counts once, a second passage again",
       0.0f,
       {{"Obstacle", -2.37f, 10.0f},
        {"Obstacle", 2.37f, 10.0f},
        {"Obstacle", -2.37f, 10.8f},
        {"Obstacle", 2.37f, 10.8f},
        {"Obstacle", -2.37f, 16.0f},
        {"Obstacle", 2.37f, 16.0f}},
       2},
      {"a passage jumped over from a ramp is none",
       0.0f,
       {{"Obstacle", -2.37f, 10.0f}, {"Obstacle", 2.37f, 10.0f}},
       0,
       2.15f},
      {"a piece that meets the squad head-on is a knock-out, not a way past",
       0.0f,
       {{"Obstacle", 0.0f, 10.0f}},
       0},
      {"what does not harm a member narrows nothing",
       0.0f,
       {{"Money", -2.37f, 10.0f}, {"Gate", 2.37f, 10.0f}},
       0},
  };
  for (const Squeezes& track : tracks) {
    EXPECT_EQ(squeezesOf(track), track.squeezes) << track.what;
  }
}

TEST(RunDifficulty, TheTightestWallIsTheSmallestMarginOfTheWallsTheSquadMet) {
  RunDifficulty difficulty;
  platform::trace("checkpointPassed", {{"level", 1}, {"biggestLetter", 3}});
  EXPECT_EQ(difficulty.tightestWall(), RunDifficulty::kNoWall) << "not listening yet";
  difficulty.listen(true);
  platform::trace("checkpointPassed", {{"level", 2}, {"biggestLetter", 3}});
  EXPECT_EQ(difficulty.tightestWall(), 1);
  platform::trace("checkpointPassed", {{"level", 3}, {"biggestLetter", 3}});
  EXPECT_EQ(difficulty.tightestWall(), 0) << "a wall that asked for every letter";
  platform::trace("checkpointTaken", {{"level", 5}, {"biggestLetter", 3}});
  EXPECT_EQ(difficulty.tightestWall(), -2) << "a wall that took a member";
  platform::trace("checkpointPassed", {{"level", 0}, {"biggestLetter", 3}});
  EXPECT_EQ(difficulty.tightestWall(), -2) << "an easy wall after it changes nothing";
  difficulty.listen(false);
  platform::trace("checkpointTaken", {{"level", 9}, {"biggestLetter", 0}});
  EXPECT_EQ(difficulty.tightestWall(), -2) << "no longer listening";
}

}  // namespace
