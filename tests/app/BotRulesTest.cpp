#include "app/BotRules.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using app::bot::SeenPiece;
using app::bot::SquadView;
using Kind = SeenPiece::Kind;

SeenPiece piece(Kind kind, float left, float right, float ahead, int number = 0) {
  SeenPiece p;
  p.kind = kind;
  p.left = left;
  p.right = right;
  p.ahead = ahead;
  p.number = number;
  return p;
}

TEST(BotRules, ChoosesTheLaneThatTheTrackAheadMakesBest) {
  struct Case {
    const char* what;
    SquadView squad;
    std::vector<SeenPiece> pieces;
    float lowest;  ///< the chosen lane lies within these
    float highest;
  };
  const SquadView middle{0.0f, 0.0f, 0.0f, 1};
  const std::vector<Case> cases = {
      {"an empty track: stay", middle, {}, -0.01f, 0.01f},
      {"an empty track seen from the side: stay there", {2.0f, 0.0f, 0.0f, 1}, {}, 1.99f, 2.01f},
      {"a good gate on the right beats a red one on the left",
       middle,
       {piece(Kind::BadGate, -3.5f, -0.2f, 10.0f), piece(Kind::GoodGate, 0.2f, 3.5f, 10.0f)},
       0.2f - 0.5f,
       3.5f + 0.5f},
      {"an obstacle in the middle: go round it, to the nearer side",
       middle,
       {piece(Kind::Obstacle, -1.0f, 1.5f, 6.0f)},
       -2.2f,
       -1.5f},
      {"a wall too high for the biggest letter on the left: take the gap",
       middle,
       {piece(Kind::Wall, -3.5f, 1.0f, 8.0f, 3)},
       1.5f,
       3.2f},
      {"a wall the biggest letter passes is no reason to move",
       {0.0f, 0.0f, 0.0f, 3},
       {piece(Kind::Wall, -3.5f, 1.0f, 8.0f, 3)},
       -0.01f,
       0.01f},
      {"a matching shooter is worth crossing for; another letter is not",
       middle,
       {piece(Kind::MatchingShooter, 2.0f, 2.6f, 12.0f),
        piece(Kind::OtherShooter, -2.6f, -2.0f, 12.0f)},
       1.5f,
       3.1f},
      {"money and a gem together beat money alone",
       middle,
       {piece(Kind::Money, -2.6f, -2.0f, 8.0f), piece(Kind::Money, 2.0f, 2.6f, 8.0f),
        piece(Kind::Gem, 2.0f, 2.6f, 9.0f)},
       1.5f,
       3.1f},
      {"a near block outweighs a far gate behind it in the same lane",
       middle,
       {piece(Kind::Target, -0.6f, 0.6f, 2.0f), piece(Kind::GoodGate, -3.5f, 3.5f, 25.0f)},
       -3.3f,
       -1.0f},
      {"a squad whose one member runs right of the player lines that member up",
       {0.0f, 0.6f, 0.6f, 0},
       {piece(Kind::MatchingShooter, 1.5f, 2.5f, 10.0f)},
       1.1f,
       1.7f},
      {"what is behind the squad or beyond sight counts for nothing",
       middle,
       {piece(Kind::Obstacle, -1.0f, 1.0f, -2.0f), piece(Kind::Obstacle, -1.0f, 1.0f, 31.0f)},
       -0.01f,
       0.01f},
  };
  for (const Case& c : cases) {
    const float lane = app::bot::chooseLane(c.squad, c.pieces);
    EXPECT_GE(lane, c.lowest) << c.what;
    EXPECT_LE(lane, c.highest) << c.what;
  }
}

TEST(BotRules, WorthOfEachKindHasTheSignAPlayerWouldGiveIt) {
  struct Case {
    Kind kind;
    int number;
    int biggestLetter;
    int sign;
  };
  const Case cases[] = {
      {Kind::GoodGate, 0, 0, 1},      {Kind::BadGate, 0, 0, -1},  {Kind::MatchingShooter, 0, 0, 1},
      {Kind::OtherShooter, 0, 0, -1}, {Kind::Money, 0, 0, 1},     {Kind::Gem, 0, 0, 1},
      {Kind::Target, 0, 0, -1},       {Kind::Obstacle, 0, 0, -1}, {Kind::Wall, 4, 3, -1},
      {Kind::Wall, 3, 3, 0},          {Kind::Wall, 0, 5, 0},
  };
  for (const Case& c : cases) {
    const float worth =
        app::bot::pieceWorth(piece(c.kind, 0.0f, 1.0f, 1.0f, c.number), c.biggestLetter);
    const int sign = worth > 0.0f ? 1 : (worth < 0.0f ? -1 : 0);
    EXPECT_EQ(sign, c.sign) << "kind " << static_cast<int>(c.kind) << " wall " << c.number
                            << " letter " << c.biggestLetter;
  }
}

TEST(BotRules, TheFingerOpensAGapThatHeadsForTheLaneAndNoneOnIt) {
  app::bot::Steering steering{0.4f, 18.0f, 0.005f};
  struct Case {
    const char* what;
    float squadX;
    float laneX;
    float lowestGap;
    float highestGap;
  };
  const Case cases[] = {
      {"on the lane: no gap", 1.0f, 1.05f, 0.0f, 0.0f},
      {"a lane far right: the capped speed to the right", -3.0f, 3.0f,
       app::bot::kFastestSideways / 18.0f - 1e-4f, app::bot::kFastestSideways / 18.0f + 1e-4f},
      {"a lane far left: the capped speed to the left", 3.0f, -3.0f,
       -app::bot::kFastestSideways / 18.0f - 1e-4f, -app::bot::kFastestSideways / 18.0f + 1e-4f},
      {"a lane just off: just past the dead zone, never inside it", 0.0f, 0.16f, 0.00525f, 0.2f},
  };
  for (const Case& c : cases) {
    const float gap = app::bot::fingerX(c.squadX, c.laneX, steering) - steering.trailingX;
    EXPECT_GE(gap, c.lowestGap) << c.what;
    EXPECT_LE(gap, c.highestGap) << c.what;
  }
}

}  // namespace
