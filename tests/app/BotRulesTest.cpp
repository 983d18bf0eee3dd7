#include "app/BotRules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using app::bot::SeenMember;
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

/// A member whose collider, 0.84 wide as the game's, is centred `offset` from
/// the player object; a 2 firing a single shot of 4 every half second.
SeenMember member(float offset, int letter = 0, float volleyDamage = 4.0f) {
  return {offset - 0.42f, offset + 0.42f, letter, volleyDamage, 0.5f};
}

/// The game's starting squad: two 2s side by side, half a unit off the middle.
const std::vector<SeenMember> kPair = {member(-0.5f), member(0.5f)};
const std::vector<SeenMember> kOne = {member(0.0f)};

SquadView squadOf(const std::vector<SeenMember>& members, float x = 0.0f, int biggest = 0,
                  bool bonusRun = false) {
  SquadView view;
  view.x = x;
  view.members = members;
  view.biggestLetter = biggest;
  view.bonusRun = bonusRun;
  return view;
}

/// The same squad past the finish line, where members count one by one.
SquadView inBonusRun(const std::vector<SeenMember>& members, float x = 0.0f) {
  return squadOf(members, x, 0, true);
}

float laneFor(const SquadView& squad, const std::vector<SeenPiece>& pieces) {
  return app::bot::chooseLane(squad, pieces,
                              squad.bonusRun ? app::bot::kBonusLanes : app::bot::kTrackLanes);
}

/// One bonus row as the game lays it: blocks 1.39 wide at -2.6, 0 and 2.6.
std::vector<SeenPiece> bonusRow(float ahead, int value) {
  std::vector<SeenPiece> row;
  for (const float x : {-2.6f, 0.0f, 2.6f}) {
    row.push_back(piece(Kind::Target, x - 0.696f, x + 0.696f, ahead, value));
  }
  return row;
}

float lossFreeGapMembers(float lane, const std::vector<SeenMember>& members,
                         const std::vector<SeenPiece>& row) {
  int through = 0;
  for (const SeenMember& m : members) {
    bool hits = false;
    for (const SeenPiece& block : row) {
      hits = hits || (block.right >= lane + m.left && block.left <= lane + m.right);
    }
    through += hits ? 0 : 1;
  }
  return static_cast<float>(through);
}

TEST(BotRules, ChoosesTheLaneThatTheTrackAheadMakesBest) {
  struct Case {
    const char* what;
    SquadView squad;
    std::vector<SeenPiece> pieces;
    float lowest;  ///< the chosen lane lies within these
    float highest;
  };
  const std::vector<SeenMember> fourAndTwo = {member(-0.5f, 2), member(0.5f, 0)};
  const std::vector<SeenMember> rightOfPlayer = {member(0.6f)};
  const std::vector<Case> cases = {
      {"an empty track: stay", squadOf(kPair), {}, -0.01f, 0.01f},
      {"an empty track seen from the side: stay there", squadOf(kPair, 2.0f), {}, 1.99f, 2.01f},
      {"a good gate on the right beats a red one on the left",
       squadOf(kPair),
       {piece(Kind::BadGate, -3.5f, -0.2f, 10.0f), piece(Kind::GoodGate, 0.2f, 3.5f, 10.0f)},
       0.2f + 0.5f,
       3.5f},
      {"an obstacle in the middle: go round it, to the nearer side",
       squadOf(kPair),
       {piece(Kind::Obstacle, -1.0f, 1.5f, 6.0f)},
       -3.2f,
       -1.9f},
      {"a wall too high for the biggest letter on the left: take the gap",
       squadOf(kPair),
       {piece(Kind::Wall, -3.5f, 1.0f, 8.0f, 3)},
       1.9f,
       3.2f},
      {"a wall the biggest letter passes is no reason to move",
       squadOf(kPair, 0.0f, 3),
       {piece(Kind::Wall, -3.5f, 1.0f, 8.0f, 3)},
       -0.01f,
       0.01f},
      {"a shooter of a member's letter is worth crossing for; another letter is not",
       squadOf(kPair),
       {piece(Kind::Shooter, 2.0f, 2.84f, 12.0f, 0), piece(Kind::Shooter, -2.84f, -2.0f, 12.0f, 1)},
       1.3f,
       2.6f},
      {"in the bonus run, the member of the shooter's letter is the one lined up with it",
       inBonusRun(fourAndTwo),
       {piece(Kind::Shooter, 0.6f, 1.44f, 12.0f, 2)},
       1.3f,
       1.9f},
      {"money and a gem together beat money alone",
       squadOf(kPair),
       {piece(Kind::Money, -2.6f, -2.0f, 8.0f), piece(Kind::Money, 2.0f, 2.6f, 8.0f),
        piece(Kind::Gem, 2.0f, 2.6f, 9.0f)},
       1.5f,
       3.1f},
      {"a block too strong to shoot outweighs a far gate behind it in the same lane",
       squadOf(kPair),
       {piece(Kind::Target, -0.7f, 0.7f, 4.0f, 500), piece(Kind::GoodGate, -3.5f, 3.5f, 25.0f)},
       -3.2f,
       -1.6f},
      {"in the bonus run, a block the squad shoots down in time is no reason to move",
       inBonusRun(kPair),
       {piece(Kind::Target, -0.7f, 0.7f, 12.0f, 6)},
       -0.01f,
       0.01f},
      {"a squad whose one member runs right of the player lines that member up",
       squadOf(rightOfPlayer),
       {piece(Kind::Shooter, 1.5f, 2.5f, 10.0f, 0)},
       0.7f,
       1.7f},
      {"what is behind the squad or beyond sight counts for nothing",
       squadOf(kPair),
       {piece(Kind::Obstacle, -1.0f, 1.0f, -2.0f), piece(Kind::Obstacle, -1.0f, 1.0f, 31.0f)},
       -0.01f,
       0.01f},
      {"in the bonus run, never past the rails, whatever lies there",
       inBonusRun(kPair),
       {piece(Kind::Obstacle, -4.0f, 2.9f, 6.0f), piece(Kind::Gem, 3.8f, 4.4f, 6.0f)},
       2.95f,
       3.08f},
  };
  for (const Case& c : cases) {
    const float lane = laneFor(c.squad, c.pieces);
    EXPECT_GE(lane, c.lowest) << c.what;
    EXPECT_LE(lane, c.highest) << c.what;
  }
}

TEST(BotRules, ThroughABonusRowTooStrongToShootItSavesWhomTheGapsLetThrough) {
  const std::vector<SeenPiece> row = bonusRow(3.0f, 50);
  // Two members side by side are wider than a gap: one goes through, and the
  // lead is the one kept.
  const float lane = laneFor(inBonusRun(kPair), row);
  EXPECT_EQ(lossFreeGapMembers(lane, kPair, row), 1.0f) << "lane " << lane;
  const std::vector<SeenMember> lead = {kPair[0]};
  EXPECT_EQ(lossFreeGapMembers(lane, lead, row), 1.0f) << "the lead goes through " << lane;
  // One member alone threads a gap without a loss, from either side.
  for (const float from : {-2.0f, 0.0f, 0.4f, 2.5f}) {
    const float alone = laneFor(inBonusRun(kOne, from), row);
    EXPECT_EQ(lossFreeGapMembers(alone, kOne, row), 1.0f) << "from " << from << " to " << alone;
  }
  // Rows the squad shoots down in time are run through anywhere.
  const std::vector<SeenPiece> weak = bonusRow(8.0f, 3);
  EXPECT_NEAR(laneFor(inBonusRun(kPair), weak), 0.0f, 0.01f);
}

TEST(BotRules, WorthOfEachKindHasTheSignAPlayerWouldGiveIt) {
  struct Case {
    Kind kind;
    int number;
    int sign;
  };
  const Case cases[] = {
      {Kind::GoodGate, 0, 1}, {Kind::BadGate, 0, -1}, {Kind::Shooter, 0, 1},
      {Kind::Shooter, 3, -1}, {Kind::Money, 0, 1},    {Kind::Gem, 0, 1},
  };
  for (const Case& c : cases) {
    const float worth =
        app::bot::pieceWorth(piece(c.kind, 0.0f, 1.0f, 1.0f, c.number), squadOf(kPair));
    const int sign = worth > 0.0f ? 1 : (worth < 0.0f ? -1 : 0);
    EXPECT_EQ(sign, c.sign) << "kind " << static_cast<int>(c.kind) << " number " << c.number;
  }
}

TEST(BotRules, ATargetIsShotDownWhenTheMembersInItsLineOutdamageIt) {
  struct Case {
    const char* what;
    std::vector<SeenMember> members;
    int value;
    float lane;
    bool down;
  };
  // At 6 units a second with 5.6 units of reach a target is in reach for
  // (5.6 - 0.9) / 6 s, 0.78 s: one sure volley of each member in its line.
  const std::vector<SeenMember> strong = {member(0.0f, 2, 24.0f)};
  const std::vector<SeenMember> close = {member(-0.2f), member(0.2f)};
  const Case cases[] = {
      {"one 2 in line, a 3", kOne, 3, 0.0f, true},
      {"one 2 in line, a 4: one volley is not enough with a margin", kOne, 4, 0.0f, false},
      {"two 2s in line, a 6", close, 6, 0.0f, true},
      {"an 8 in line, a 19", strong, 19, 0.0f, true},
      {"an 8 in line, a 20", strong, 20, 0.0f, false},
      {"the 2s beside it do nothing", kPair, 1, 2.0f, false},
      {"a value worn to nothing", kOne, 0, 3.0f, true},
  };
  for (const Case& c : cases) {
    SquadView view = squadOf(c.members);
    const SeenPiece target = piece(Kind::Target, -0.7f, 0.7f, 10.0f, c.value);
    EXPECT_EQ(app::bot::shotDown(target, c.lane, view), c.down) << c.what;
  }
}

TEST(BotRules, TheFingerOpensAGapThatHeadsForTheLaneAndNoneOnIt) {
  app::bot::Steering steering{0.4f, 18.0f, 0.005f, app::bot::kOnTrackLane};
  struct Case {
    const char* what;
    float squadX;
    float laneX;
    float lowestGap;
    float highestGap;
  };
  const Case cases[] = {
      {"on the lane: no gap", 1.0f, 1.1f, 0.0f, 0.0f},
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

/// A bat's carrier as the game sweeps it: from +reach (resting there for
/// `delay`) to -reach and back, each sweep `sweep` seconds of out-quad ease
/// and a rest of kBatRest at each end.
float sweptCarrier(double t, double delay, float sweep, float reach) {
  if (t < delay) {
    return reach;
  }
  const double cycle = static_cast<double>(sweep + app::bot::kBatRest);
  const double since = t - delay;
  const auto sweeps = static_cast<long>(std::floor(since / cycle));
  const double into = since - static_cast<double>(sweeps) * cycle;
  const float from = sweeps % 2 == 0 ? reach : -reach;
  if (into >= static_cast<double>(sweep)) {
    return -from;
  }
  const float left = 1.0f - static_cast<float>(into) / sweep;
  return from - 2.0f * from * (1.0f - left * left);
}

TEST(BotRules, ABatIsFoundWhereItsSweepWillHaveTakenIt) {
  // Watched at 1/60 s frames, as the bot watches, a bat of either speed is
  // foreseen to a few hundredths of a unit up to four seconds on, mid-sweep,
  // slowing into an end or resting there.
  constexpr double kWatchFrame = 1.0 / 60.0;
  for (const float sweep : {1.5f, 2.25f}) {
    double worst = 0.0;
    for (double now = 1.0; now < 8.0; now += 0.23) {
      const float x = sweptCarrier(now, 0.7, sweep, 2.4f);
      const float before = sweptCarrier(now - kWatchFrame, 0.7, sweep, 2.4f);
      app::bot::BatSweep bat;
      bat.centre = -1.0f;
      bat.reach = 2.4f;
      bat.sweepSeconds = sweep;
      bat.x = bat.centre + x;
      bat.heading = x > before + 1e-4f ? 1 : (x < before - 1e-4f ? -1 : 0);
      for (float later = 0.0f; later < 4.0f; later += 0.3f) {
        const float real =
            bat.centre + sweptCarrier(now + static_cast<double>(later), 0.7, sweep, 2.4f);
        worst = std::max(worst, static_cast<double>(std::fabs(app::bot::batX(bat, later) - real)));
      }
    }
    EXPECT_LT(worst, 0.16) << "a sweep of " << sweep << " s";
  }
}

TEST(BotRules, OnARetryTheBotSeesWhereABatWillBeAndTriesOtherLanes) {
  // A bat heading left from the middle: the squad passes it from 1 s to
  // 1.6 s from now, when the bat slows into its left end.
  app::bot::BatSweep bat;
  bat.reach = 2.4f;
  bat.sweepSeconds = 2.25f;
  bat.heading = -1;
  float from = 0.0f;
  float to = 0.0f;
  app::bot::besideBat(7.2f, 6.0f, from, to);
  EXPECT_NEAR(from, (7.2f - 0.7f) / 6.0f - 0.12f, 1e-4f);
  float left = 0.0f;
  float right = 0.0f;
  app::bot::batBand(bat, from, to, left, right);
  EXPECT_LT(left, -2.4f - 0.7f) << "it sweeps out to its left end, body and all";
  EXPECT_LT(right, -1.0f) << "and is long gone from the middle";

  // On the first try the bat counts where it is now, in the middle; a retry
  // sees the band and leans per try, so tries differ where lanes are alike.
  SeenPiece now = piece(Kind::Target, -0.75f, 0.75f, 7.2f, 8);
  now.sweeps = true;
  SeenPiece foreseen = now;
  foreseen.left = left;
  foreseen.right = right;
  SquadView squad = squadOf(kPair);
  const float first = app::bot::chooseLane(squad, std::vector<SeenPiece>{now});
  EXPECT_GT(std::fabs(first), 1.0f) << "the first try goes round where the bat is now";
  squad.retry = 1;
  const float retried = app::bot::chooseLane(squad, std::vector<SeenPiece>{foreseen});
  EXPECT_GT(retried, right + 0.5f) << "a retry keeps off the bat's band, not off the middle";
  std::vector<float> chosen;
  for (std::uint32_t retry = 1; retry <= 4; ++retry) {
    squad.retry = retry;
    chosen.push_back(app::bot::chooseLane(squad, std::vector<SeenPiece>{}));
  }
  squad.retry = 0;
  EXPECT_FLOAT_EQ(app::bot::chooseLane(squad, std::vector<SeenPiece>{}), 0.0f)
      << "the first try stays on an open track";
  EXPECT_NE(std::count(chosen.begin(), chosen.end(), chosen.front()), 4)
      << "four retries of an open track do not all take one lane";
}

TEST(BotRules, OnARetryALooseShooterIsLinedUpWithTheMemberOfItsLetter) {
  // A 4 on the left and a 2 on the right; a loose 2 straight ahead. Run as
  // one body into it, the 4 may touch it first and punch it away; a retry
  // steers the 2 into it and the 4 past it.
  const std::vector<SeenMember> fourAndTwo = {member(-0.5f, 1), member(0.5f, 0)};
  SquadView squad = squadOf(fourAndTwo, 0.0f, 1);
  squad.retry = 1;
  const std::vector<SeenPiece> loose = {piece(Kind::Shooter, -0.3f, 0.3f, 6.0f, 0)};
  const float lane = app::bot::chooseLane(squad, loose);
  EXPECT_GE(lane, -0.92f) << "the 2 runs into it";
  EXPECT_LT(lane, -0.3f) << "the 4 runs past it";
}

TEST(BotRules, OnARetryTheSquadTakesTheRampOverTheHurdlesBehindIt) {
  // A ramp 3 wide in the middle, 2.6 deep, and 1.6 past it hurdles across
  // the track but for two slits no member passes: the squad that runs up
  // the ramp flies over them.
  SeenPiece ramp = piece(Kind::Ramp, -1.5f, 1.5f, 10.0f);
  ramp.length = 2.6f;
  std::vector<SeenPiece> track = {ramp};
  for (const float x : {-2.75f, 0.0f, 2.75f}) {
    SeenPiece hurdle = piece(Kind::Obstacle, x - 1.2f, x + 1.2f, 11.6f);
    hurdle.length = 0.5f;
    hurdle.low = true;
    track.push_back(hurdle);
  }
  SquadView squad = squadOf(kPair, -2.8f);
  squad.retry = 1;
  const SeenPiece& middle = track[2];
  EXPECT_TRUE(app::bot::jumpedOver(middle, -0.5f, 0.5f, squad, track)) << "up the ramp";
  EXPECT_FALSE(app::bot::jumpedOver(track[1], -3.3f, -2.3f, squad, track)) << "beside it";
  SeenPiece tall = middle;
  tall.low = false;
  EXPECT_FALSE(app::bot::jumpedOver(tall, -0.5f, 0.5f, squad, track)) << "a wall is no hurdle";
  squad.depth = 3.0f;
  EXPECT_FALSE(app::bot::jumpedOver(middle, -0.5f, 0.5f, squad, track))
      << "a long squad's last rows land on it";
  squad.depth = 0.0f;
  const float lane = app::bot::chooseLane(squad, track);
  EXPECT_GT(lane, -1.5f - 0.4f);
  EXPECT_LT(lane, 1.5f + 0.4f) << "the squad heads for the ramp";
}

TEST(BotRules, OnARetryTheSquadKeepsOffWhatItCannotShootAsFarAsTheRailsLetIt) {
  // A block of 600 from -2 to -0.6 and one of 300 from 2.2 to 3.6: the pair
  // passes right of the 600 or, squeezed to the left rail, left of it.
  const std::vector<SeenPiece> blocks = {piece(Kind::Target, -2.0f, -0.6f, 8.0f, 600),
                                         piece(Kind::Target, 2.2f, 3.6f, 8.0f, 300)};
  SquadView squad = squadOf(kPair, -1.8f);
  squad.retry = 1;
  const float lane = app::bot::chooseLane(squad, blocks);
  const bool leftOfIt = lane + kPair.back().right < -2.0f;
  const bool between = lane + kPair.front().left > -0.6f && lane + kPair.back().right < 2.2f;
  EXPECT_TRUE(leftOfIt || between) << "lane " << lane;
  EXPECT_GE(lane + kPair.front().left, -4.0f - 1e-4f) << "never past the rail";

  // Hemmed in on the right by the rail, the squad still heads for the
  // nearest lane it can reach, not a grid lane beyond it.
  const std::vector<SeenPiece> wide = {piece(Kind::Obstacle, -3.95f, 2.1f, 6.0f)};
  squad.x = 2.0f;
  const float squeezed = app::bot::chooseLane(squad, wide);
  EXPECT_NEAR(squeezed, 4.0f - kPair.back().right, 1e-3f);
}

TEST(BotRules, OnARetryABatIsShotDownWhereTheBulletsMeetItsSweep) {
  // A bat 9 ahead setting off from its left end (-1.2) to its right end:
  // while the squad's bullets reach it, it slows into the right end, so a
  // member firing along x 1.1 meets it every volley; along -1.1 it is gone.
  SeenPiece bat = piece(Kind::Target, -1.95f, 1.95f, 9.0f, 8);
  bat.sweeps = true;
  bat.foreseen = true;
  bat.sweep.reach = 1.2f;
  bat.sweep.halfWidth = 0.75f;
  bat.sweep.sweepSeconds = 1.5f;
  bat.sweep.x = -1.2f;
  bat.sweep.heading = 1;
  const std::vector<SeenMember> one = {member(0.0f, 0, 8.0f)};
  SquadView squad = squadOf(one);
  squad.retry = 1;
  EXPECT_TRUE(app::bot::batShotDown(bat, 1.1f, squad)) << "whenever its volleys come";
  EXPECT_FALSE(app::bot::batShotDown(bat, -1.1f, squad)) << "where the bat has left";
  std::vector<SeenMember> timed = one;
  timed.front().nextVolley = 0.45f;
  squad.members = timed;
  EXPECT_TRUE(app::bot::batShotDown(bat, 1.1f, squad)) << "with its next volley known";
  bat.number = 1000;
  EXPECT_FALSE(app::bot::batShotDown(bat, 1.1f, squad)) << "too strong to wear down";
  bat.number = 8;
  bat.foreseen = false;
  EXPECT_FALSE(app::bot::batShotDown(bat, 1.1f, squad)) << "a bat not watched is not counted on";
}

/// A piece `length` deep along the track, as the scene reader measures it.
SeenPiece deep(SeenPiece p, float length = 0.5f) {
  p.length = length;
  return p;
}

/// The planned score of the lane the bot chose, and of holding that lane.
struct ChosenPlan {
  float lane = 0.0f;
  float planned = 0.0f;
  float held = 0.0f;
};
ChosenPlan planOf(const SquadView& squad, const std::vector<SeenPiece>& pieces) {
  ChosenPlan chosen;
  chosen.lane = app::bot::chooseLane(squad, pieces);
  // The chosen lane among the track's lanes, from left to right.
  std::vector<float> lanes = {chosen.lane};
  for (int i = 0; i < app::bot::kTrackLanes.count; ++i) {
    lanes.push_back(-3.2f + 0.4f * static_cast<float>(i));
  }
  std::sort(lanes.begin(), lanes.end());
  std::vector<float> scores(lanes.size());
  app::bot::plannedLaneScores(squad, pieces, app::bot::kTrackLanes.lookAhead, lanes, scores);
  chosen.planned = scores[static_cast<std::size_t>(
      std::find(lanes.begin(), lanes.end(), chosen.lane) - lanes.begin())];
  chosen.held =
      app::bot::squadLaneScore(chosen.lane, squad, pieces, app::bot::kTrackLanes.lookAhead);
  return chosen;
}

TEST(BotRules, OnARetryTheSquadLeavesANarrowsToDodgeABatAndComesBack) {
  // Just out of a narrows: the next one, two rows of hurdles 10 ahead,
  // leaves a gap from 0.35 to 2.85, and a bat too strong to shoot will sweep
  // over the whole gap 5 ahead. Held to the end, a lane meets the bat or the
  // hurdles, and the bat costs less; a retry steps left of the bat's band
  // and crosses back into the gap behind it.
  SeenPiece bat = deep(piece(Kind::Target, 0.0f, 2.6f, 5.0f, 1000));
  bat.sweeps = true;
  bat.foreseen = true;
  std::vector<SeenPiece> track = {bat};
  for (const float ahead : {10.0f, 10.5f}) {
    track.push_back(deep(piece(Kind::Obstacle, -3.95f, 0.35f, ahead)));
    track.push_back(deep(piece(Kind::Obstacle, 2.85f, 3.95f, ahead)));
  }
  SquadView squad = squadOf(kPair, 1.6f);
  for (std::uint32_t retry = 1; retry <= 2; ++retry) {
    squad.retry = retry;
    const ChosenPlan chosen = planOf(squad, track);
    EXPECT_LT(chosen.lane + kPair.back().right, 0.0f) << "retry " << retry << ": clear of the bat";
    EXPECT_LT(chosen.held,
              app::bot::squadLaneScore(1.6f, squad, track, app::bot::kTrackLanes.lookAhead))
        << "held, that lane runs into the hurdles, worse than into the bat";
    EXPECT_GT(chosen.planned, -10.0f) << "turned back into the gap behind the bat, it is safe";
  }
}

TEST(BotRules, OnARetryTheSquadTakesARedGateToAMergeItNeedsAndThenDodges) {
  // A red gate on the left 2.5 ahead, a loose 2 behind it that the wall 20
  // ahead asks for, and an obstacle 10 ahead across the left half: the
  // first try keeps clear of it all; a retry takes the gate and the merge
  // and steers right before the obstacle.
  const std::vector<SeenPiece> track = {deep(piece(Kind::BadGate, -2.0f, -0.4f, 2.5f)),
                                        deep(piece(Kind::Shooter, -1.62f, -0.78f, 4.0f, 0), 0.3f),
                                        deep(piece(Kind::Obstacle, -3.95f, -0.6f, 10.0f)),
                                        deep(piece(Kind::Wall, -3.8f, 3.8f, 20.0f, 1), 0.3f)};
  SquadView squad = squadOf(kPair, 0.0f, 0);
  const float first = app::bot::chooseLane(squad, track);
  EXPECT_GT(first + kPair.front().left, -0.6f) << "the first try runs right of it all";
  squad.retry = 1;
  const ChosenPlan chosen = planOf(squad, track);
  // A member runs into it when their colliders overlap by 0.3 (kSureReach).
  const float nearest = std::min(std::fabs(chosen.lane + kPair.front().centre() + 1.2f),
                                 std::fabs(chosen.lane + kPair.back().centre() + 1.2f));
  EXPECT_LE(nearest, 0.42f + 0.42f - 0.3f + 1e-3f)
      << "a member runs into the loose 2: lane " << chosen.lane;
  EXPECT_LT(chosen.held, 0.0f) << "held, the lane runs into the obstacle";
  // Every lane meets the wall; the merge that passes it is worth the red gate.
  EXPECT_GT(chosen.planned,
            app::bot::squadLaneScore(1.2f, squad, track, app::bot::kTrackLanes.lookAhead) + 20.0f)
      << "the merge is worth the red gate";
}

}  // namespace
