#include "app/BotRules.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace app::bot {

namespace {

/// Pieces this near count fully; one at this distance counts half.
constexpr float kHalfWorthDistance = 8.0f;
/// Score lost per world unit of sideways travel, so that the squad does not
/// wander for nothing.
constexpr float kMoveCost = 0.5f;
/// Sideways speed per unit of distance to the lane, per second.
constexpr float kSteeringGain = 4.0f;
/// What one member knocked out costs; the lead costs more, as its letter is
/// the one the ring fall counts.
constexpr float kMemberLoss = 60.0f;
constexpr float kLeadLoss = 90.0f;
/// What losing every member costs on top: the level.
constexpr float kWipeOut = 400.0f;
/// A piece whose middle is this far behind the squad's front is still beside
/// it: steering into it now still meets it.
constexpr float kAlongside = 0.6f;
/// A member is beside a piece from this far before its middle to this far
/// past it: half of each one's depth.
constexpr float kPassingDepth = 0.8f;
/// A member touches a target this far before its middle: the bullets that
/// count are fired before that.
constexpr float kContactGap = 0.9f;
/// Half a member's width and a little: what the squad as one body touches
/// beside its outer members' lines.
constexpr float kSquadHalfWidth = 0.45f;
/// What running into an obstacle costs the squad as one body; on a retry,
/// what surely knocks members out.
constexpr float kObstacleCost = 80.0f;
constexpr float kSureHarmCost = 120.0f;
/// On every second retry the bot decides by what is this near, as a player
/// who lost again looks at the next few pieces rather than down the track.
constexpr float kNearLookAhead = 20.0f;
/// The inner faces of the rails: members stay between them.
constexpr float kTrackEdge = 4.0f;

/// Sideways units per second the squad makes on the way to a lane, a little
/// under the fastest the bot asks for: the steering eases in near the lane.
constexpr float kSidewaysOnTheWay = 0.75f * kFastestSideways;

/// Where the player object is when the squad reaches a piece `ahead` units
/// on, heading from where it is for `laneX`.
float reachedX(float laneX, const SquadView& squad, float ahead) noexcept {
  if (squad.forwardSpeed <= 0.0f) {
    return laneX;
  }
  const float room = kSidewaysOnTheWay * std::max(ahead, 0.0f) / squad.forwardSpeed;
  return squad.x + std::clamp(laneX - squad.x, -room, room);
}

/// How far a bat's carrier has come along a sweep after `part` of its time:
/// the sweep slows into its end (out-quad).
float sweptPart(float part) noexcept {
  const float left = 1.0f - std::clamp(part, 0.0f, 1.0f);
  return 1.0f - left * left;
}

/// A guess at a bat's timing is good to about this many seconds.
constexpr float kBatTimingSlack = 0.12f;
/// The squad is beside a bat from its front this far before the bat's
/// middle to its back this far past it.
constexpr float kBatFrontGap = 0.7f;
constexpr float kBatBackGap = 1.5f;

/// On a retry, what each lane gains or loses: a fixed draw per lane and try,
/// up to kRetryLean either way, enough to choose otherwise between lanes of
/// nearly equal worth but not to run into what the bot sees is harmful.
constexpr float kRetryLean = 12.0f;
float retryLean(int lane, std::uint32_t retry) noexcept {
  if (retry == 0) {
    return 0.0f;
  }
  std::uint32_t h = retry * 0x9e3779b9u ^ static_cast<std::uint32_t>(lane) * 0x85ebca6bu;
  h ^= h >> 16;
  h *= 0x7feb352du;
  h ^= h >> 15;
  h *= 0x846ca68bu;
  h ^= h >> 16;
  return kRetryLean * (static_cast<float>(h % 2001u) / 1000.0f - 1.0f);
}

float nearness(float ahead) noexcept {
  return 1.0f / (1.0f + std::max(ahead, 0.0f) / kHalfWorthDistance);
}

/// Where the player object runs while the squad passes a piece: from the x
/// where the members' fronts reach it to the x where their backs leave it.
struct Passage {
  float from = 0.0f;
  float to = 0.0f;
};

bool overlaps(const SeenPiece& piece, const Passage& pass, const SeenMember& member) noexcept {
  return piece.right >= std::min(pass.from, pass.to) + member.left - kHarmMargin &&
         piece.left <= std::max(pass.from, pass.to) + member.right + kHarmMargin;
}

/// Whether the member runs surely into the piece, not only grazes it.
bool runsInto(const SeenPiece& piece, float laneX, const SeenMember& member) noexcept {
  return piece.right >= laneX + member.left + kSureReach &&
         piece.left <= laneX + member.right - kSureReach;
}

bool inLine(const SeenPiece& piece, float laneX, const SeenMember& member) noexcept {
  const float line = laneX + member.centre();
  return line >= piece.left && line <= piece.right;
}

/// Whether something good counts for the squad in this lane: its middle lies
/// between the outer members' lines, or just beside them.
bool reaches(const SeenPiece& piece, float laneX, std::span<const SeenMember> members) noexcept {
  if (members.empty()) {
    return false;
  }
  float from = std::numeric_limits<float>::max();
  float to = std::numeric_limits<float>::lowest();
  for (const SeenMember& member : members) {
    from = std::min(from, laneX + member.centre());
    to = std::max(to, laneX + member.centre());
  }
  const float centre = 0.5f * (piece.left + piece.right);
  return centre >= from - kSureReach && centre <= to + kSureReach;
}

bool anyMemberHasLetter(std::span<const SeenMember> members, std::int32_t letter) noexcept {
  return std::any_of(members.begin(), members.end(),
                     [letter](const SeenMember& member) { return member.letter == letter; });
}

}  // namespace

float batX(const BatSweep& bat, float seconds) noexcept {
  const float sweep = std::max(bat.sweepSeconds, 1e-3f);
  // The end the carrier heads for (or rests at) and the time left until it
  // sets off from there.
  float toward = 1.0f;
  float untilOff = 0.0f;
  if (bat.heading != 0) {
    toward = bat.heading > 0 ? 1.0f : -1.0f;
    const float start = bat.centre - toward * bat.reach;
    const float span = 2.0f * toward * bat.reach;
    const float done = span != 0.0f ? std::clamp((bat.x - start) / span, 0.0f, 1.0f) : 1.0f;
    // done = 1 - (1 - part)^2, so the part of the sweep's time gone is:
    const float part = 1.0f - std::sqrt(1.0f - done);
    const float left = (1.0f - part) * sweep;
    if (seconds <= left) {
      return start + span * sweptPart(part + seconds / sweep);
    }
    seconds -= left;
    untilOff = kBatRest;
  } else {
    // Resting at the end nearest it, somewhere in its rest.
    toward = bat.x >= bat.centre ? 1.0f : -1.0f;
    untilOff = 0.5f * kBatRest;
  }
  float at = toward;  // the end it is at, as -1 or +1
  while (true) {
    if (seconds <= untilOff) {
      return bat.centre + at * bat.reach;
    }
    seconds -= untilOff;
    if (seconds <= sweep) {
      return bat.centre + at * bat.reach - 2.0f * at * bat.reach * sweptPart(seconds / sweep);
    }
    seconds -= sweep;
    at = -at;
    untilOff = kBatRest;
  }
}

void batBand(const BatSweep& bat, float from, float to, float& left, float& right) noexcept {
  constexpr float kStep = 0.04f;
  left = std::numeric_limits<float>::max();
  right = std::numeric_limits<float>::lowest();
  for (float t = std::max(from, 0.0f);; t += kStep) {
    const float x = batX(bat, std::min(t, to));
    left = std::min(left, x - bat.halfWidth);
    right = std::max(right, x + bat.halfWidth);
    if (t >= to) {
      break;
    }
  }
}

void besideBat(float ahead, float forwardSpeed, float& from, float& to) noexcept {
  const float speed = std::max(forwardSpeed, 1e-3f);
  from = std::max((ahead - kBatFrontGap) / speed - kBatTimingSlack, 0.0f);
  to = std::max((ahead + kBatBackGap) / speed + kBatTimingSlack, from);
}

bool jumpedOver(const SeenPiece& piece, float from, float to, const SquadView& squad,
                std::span<const SeenPiece> pieces) noexcept {
  if (!piece.low) {
    return false;
  }
  // Sure to touch: the body reaches well onto the ramp, not just its edge.
  constexpr float kOnRamp = 0.2f;
  const float near = piece.ahead - 0.5f * piece.length;
  const float far = piece.ahead + 0.5f * piece.length;
  for (const SeenPiece& ramp : pieces) {
    if (ramp.kind != SeenPiece::Kind::Ramp || ramp.ahead >= piece.ahead ||
        ramp.right - kOnRamp < from - kSquadHalfWidth ||
        ramp.left + kOnRamp > to + kSquadHalfWidth) {
      continue;
    }
    const float touch = ramp.ahead - 0.5f * ramp.length;
    if (near >= touch + kJumpClearFrom * squad.forwardSpeed &&
        far + squad.depth <= touch + kJumpClearTo * squad.forwardSpeed) {
      return true;
    }
  }
  return false;
}

float pieceWorth(const SeenPiece& piece, const SquadView& squad) noexcept {
  using Kind = SeenPiece::Kind;
  switch (piece.kind) {
    case Kind::GoodGate:
      return 40.0f;
    case Kind::BadGate:
      return -40.0f;
    case Kind::Shooter:
      return anyMemberHasLetter(squad.members, piece.number) ? 30.0f : -5.0f;
    case Kind::Money:
      return 10.0f;
    case Kind::Gem:
      return 15.0f;
    case Kind::Target:
    case Kind::Obstacle:
    case Kind::Wall:
    case Kind::Ramp:
      return 0.0f;  // what they cost is the members they knock out; a ramp, what it jumps
  }
  return 0.0f;
}

bool shotDown(const SeenPiece& piece, float laneX, const SquadView& squad) noexcept {
  if (piece.number <= 0) {
    return true;
  }
  if (piece.sweeps) {
    return false;
  }
  if (squad.forwardSpeed <= 0.0f) {
    return false;
  }
  const float underFire =
      std::max(std::min(piece.ahead, squad.range) - kContactGap, 0.0f) / squad.forwardSpeed;
  float dealt = 0.0f;
  for (const SeenMember& member : squad.members) {
    if (member.volleyInterval > 0.0f && inLine(piece, laneX, member)) {
      dealt += member.volleyDamage * std::floor(underFire / member.volleyInterval);
    }
  }
  return dealt >= kShootMargin * static_cast<float>(piece.number);
}

bool batShotDown(const SeenPiece& bat, float laneX, const SquadView& squad) noexcept {
  const float speed = squad.forwardSpeed;
  if (!bat.foreseen || bat.number <= 0 || speed <= 0.0f || squad.bulletSpeed <= 0.0f) {
    return false;
  }
  // Volleys go from when the bat comes in reach until the squad touches it.
  const float firstShot = std::max(bat.ahead - squad.range, 0.0f) / speed;
  const float lastShot = std::max(bat.ahead - kContactGap, 0.0f) / speed;
  // A bullet counts when the bat's body covers its line a little before and
  // after it arrives, and a little inside the body's edges.
  constexpr float kArrivalSlack = 0.06f;
  constexpr float kEdge = 0.1f;
  const auto hits = [&](float line, float fired) {
    const float arrives = fired + (bat.ahead - speed * fired) / squad.bulletSpeed;
    const float reach = bat.sweep.halfWidth - kEdge;
    return std::fabs(batX(bat.sweep, arrives - kArrivalSlack) - line) <= reach &&
           std::fabs(batX(bat.sweep, arrives + kArrivalSlack) - line) <= reach;
  };
  // A member whose next volley the bot does not know fires at any moment of
  // its interval: what counts is what the worst of those moments deals.
  constexpr int kPhases = 8;
  float surely = std::numeric_limits<float>::max();
  for (int phase = 0; phase < kPhases; ++phase) {
    float dealt = 0.0f;
    for (const SeenMember& member : squad.members) {
      const float interval = member.volleyInterval;
      if (interval <= 0.0f) {
        continue;
      }
      const float line = laneX + member.centre();
      float fired = member.nextVolley >= 0.0f
                        ? member.nextVolley
                        : interval * static_cast<float>(phase) / static_cast<float>(kPhases);
      fired += interval * std::ceil(std::max(firstShot - fired, 0.0f) / interval);
      for (; fired <= lastShot; fired += interval) {
        dealt += hits(line, fired) ? member.volleyDamage : 0.0f;
      }
    }
    surely = std::min(surely, dealt);
  }
  return surely >= static_cast<float>(bat.number);
}

float laneScore(float laneX, const SquadView& squad, std::span<const SeenPiece> pieces,
                float lookAhead) noexcept {
  using Kind = SeenPiece::Kind;
  float score = -kMoveCost * std::fabs(laneX - squad.x);
  // How far ahead each member would be knocked out; the squad is small.
  constexpr std::size_t kCounted = 32;
  float lostAt[kCounted];
  const std::size_t count = std::min(squad.members.size(), kCounted);
  std::fill(lostAt, lostAt + count, std::numeric_limits<float>::max());
  auto lose = [&](std::size_t m, float ahead) { lostAt[m] = std::min(lostAt[m], ahead); };

  for (const SeenPiece& piece : pieces) {
    if (piece.ahead < -kAlongside || piece.ahead > lookAhead) {
      continue;
    }
    // Where the squad runs past this piece on its way to the lane.
    const float at = reachedX(laneX, squad, piece.ahead);
    const Passage pass{reachedX(laneX, squad, piece.ahead - kPassingDepth),
                       reachedX(laneX, squad, piece.ahead + kPassingDepth)};
    switch (piece.kind) {
      case Kind::GoodGate:
      case Kind::Money:
      case Kind::Gem:
        if (reaches(piece, at, squad.members)) {
          score += pieceWorth(piece, squad) * nearness(piece.ahead);
        }
        break;
      case Kind::BadGate: {
        bool meets = false;
        for (std::size_t m = 0; m < count; ++m) {
          meets = meets || overlaps(piece, pass, squad.members[m]);
        }
        if (meets) {
          score += pieceWorth(piece, squad) * nearness(piece.ahead);
        }
        break;
      }
      case Kind::Shooter: {
        // It merges into a member of its letter that runs into it, unless a
        // member of another letter touches it too and may punch it away first.
        bool sureMerge = false;
        bool punched = false;
        for (std::size_t m = 0; m < count; ++m) {
          const SeenMember& member = squad.members[m];
          if (member.letter == piece.number) {
            sureMerge = sureMerge || runsInto(piece, at, member);
          } else {
            punched = punched || overlaps(piece, pass, member);
          }
        }
        if (sureMerge && !punched) {
          score += pieceWorth(piece, squad) * nearness(piece.ahead);
        } else if (punched) {
          score -= 5.0f * nearness(piece.ahead);
        }
        break;
      }
      case Kind::Target:
        if (shotDown(piece, at, squad)) {
          break;
        }
        [[fallthrough]];
      case Kind::Obstacle:
        for (std::size_t m = 0; m < count; ++m) {
          if (overlaps(piece, pass, squad.members[m])) {
            lose(m, piece.ahead);
          }
        }
        break;
      case Kind::Ramp:
        break;
      case Kind::Wall:
        if (piece.number > squad.biggestLetter && count > 0) {
          // A wall too high takes the lead, whoever touches it.
          for (std::size_t m = 0; m < count; ++m) {
            if (overlaps(piece, pass, squad.members[m])) {
              lose(0, piece.ahead);
              break;
            }
          }
        }
        break;
    }
  }
  std::size_t lost = 0;
  float firstLoss = std::numeric_limits<float>::max();
  for (std::size_t m = 0; m < count; ++m) {
    if (lostAt[m] == std::numeric_limits<float>::max()) {
      continue;
    }
    ++lost;
    firstLoss = std::min(firstLoss, lostAt[m]);
    score -= (m == 0 ? kLeadLoss : kMemberLoss) * nearness(lostAt[m]);
  }
  if (count > 0 && lost == count) {
    score -= kWipeOut * nearness(firstLoss);
  }
  return score;
}

namespace {

/// What a bat costs on a retry when the members in its way surely shoot it
/// down first: more than a block, as the guess at its sweep may be out, so
/// that a lane clear of it is worth more than one that counts on the guns.
constexpr float kBatShotDownCost = 45.0f;
/// On a retry, what a loose shooter is worth on top when a wall ahead asks
/// for a letter the squad does not have: the merge is the way through it.
constexpr float kNeededMerge = 60.0f;

/// The smallest letter a wall ahead asks for above the squad's biggest, or 0
/// when every wall ahead lets the squad through.
std::int32_t neededWall(const SquadView& squad, std::span<const SeenPiece> pieces) noexcept {
  std::int32_t needed = 0;
  for (const SeenPiece& piece : pieces) {
    if (piece.kind == SeenPiece::Kind::Wall && piece.ahead >= 0.0f &&
        piece.number > squad.biggestLetter && (needed == 0 || piece.number < needed)) {
      needed = piece.number;
    }
  }
  return needed;
}

/// The body's lines from the player object's x: its outer members' centres.
void bodyLines(const SquadView& squad, float& inner, float& outer) noexcept {
  inner = std::numeric_limits<float>::max();
  outer = std::numeric_limits<float>::lowest();
  for (const SeenMember& member : squad.members) {
    inner = std::min(inner, member.centre());
    outer = std::max(outer, member.centre());
  }
  if (squad.members.empty()) {
    inner = outer = 0.0f;
  }
}

/// What one piece adds to squadLaneScore for the squad running down `laneX`
/// as one body between `inner` and `outer` (bodyLines); 0 when the squad
/// does not meet it there.
float squadPieceScore(const SeenPiece& piece, float laneX, const SquadView& squad,
                      std::span<const SeenPiece> pieces, float inner, float outer, bool careful,
                      std::int32_t needed) noexcept {
  using Kind = SeenPiece::Kind;
  float worth = pieceWorth(piece, squad);
  const float from = laneX + inner;
  const float to = laneX + outer;
  switch (piece.kind) {
    case Kind::Target:
      // A block costs little, as the squad mostly shoots its way through.
      // On a retry a bat where it will sweep costs what an obstacle does
      // unless the members in its way surely shoot it down first,
      // and what surely stands in the way (an obstacle, a block it cannot
      // wear down in time) half as much again.
      if (!careful) {
        worth = -20.0f;
      } else if (piece.sweeps) {
        worth = batShotDown(piece, laneX, squad) ? -kBatShotDownCost : -kObstacleCost;
      } else {
        worth = shotDown(piece, laneX, squad) ? -20.0f : -kSureHarmCost;
      }
      break;
    case Kind::Obstacle:
      worth = careful ? -kSureHarmCost : -kObstacleCost;
      break;
    case Kind::Wall:
      worth = piece.number > squad.biggestLetter ? -100.0f : 0.0f;
      break;
    default:
      break;
  }
  if (piece.ahead < 0.0f && worth >= 0.0f) {
    return 0.0f;  // passing it now: too late to reach
  }
  if (careful && piece.kind == Kind::Shooter) {
    // It merges only into the member of its letter: that member must run
    // into it before one of another letter punches it away.
    bool sureMerge = false;
    bool punched = false;
    for (const SeenMember& member : squad.members) {
      if (member.letter == piece.number) {
        sureMerge = sureMerge || runsInto(piece, laneX, member);
      } else {
        punched = punched || (piece.right >= laneX + member.left - kHarmMargin &&
                              piece.left <= laneX + member.right + kHarmMargin);
      }
    }
    if (sureMerge && !punched) {
      return (pieceWorth(piece, squad) + (needed > 0 ? kNeededMerge : 0.0f)) *
             nearness(piece.ahead);
    }
    return punched ? -5.0f * nearness(piece.ahead) : 0.0f;
  }
  if (careful && worth < 0.0f && jumpedOver(piece, from, to, squad, pieces)) {
    return 0.0f;  // the squad flies over it from the ramp before it
  }
  const float centre = 0.5f * (piece.left + piece.right);
  const bool meets =
      worth > 0.0f ? centre >= from - kSureReach && centre <= to + kSureReach
                   : piece.right >= from - kSquadHalfWidth && piece.left <= to + kSquadHalfWidth;
  return meets ? worth / (1.0f + piece.ahead / kHalfWorthDistance) : 0.0f;
}

/// Whether a piece counts for the lanes the bot weighs: ahead within the
/// look-ahead, or beside the squad (on a retry, where harm still counts).
bool weighed(const SeenPiece& piece, bool careful, float lookAhead) noexcept {
  return piece.ahead >= (careful ? -kAlongside : 0.0f) && piece.ahead <= lookAhead;
}

}  // namespace

float squadLaneScore(float laneX, const SquadView& squad, std::span<const SeenPiece> pieces,
                     float lookAhead) noexcept {
  float score = -kMoveCost * std::fabs(laneX - squad.x);
  // On a retry the bot takes more care: it watches the bats (where they will
  // sweep as it passes), and what is harmful counts until it is past.
  const bool careful = squad.retry > 0;
  float inner = 0.0f;
  float outer = 0.0f;
  bodyLines(squad, inner, outer);
  const std::int32_t needed = careful ? neededWall(squad, pieces) : 0;
  for (const SeenPiece& piece : pieces) {
    if (weighed(piece, careful, lookAhead)) {
      score += squadPieceScore(piece, laneX, squad, pieces, inner, outer, careful, needed);
    }
  }
  return score;
}

void plannedLaneScores(const SquadView& squad, std::span<const SeenPiece> pieces, float lookAhead,
                       std::span<const float> lanes, std::span<float> scores) noexcept {
  constexpr std::size_t kMostLanes = 32;
  constexpr std::size_t kMostPieces = 64;
  const std::size_t laneCount = std::min({lanes.size(), scores.size(), kMostLanes});
  std::fill(scores.begin(), scores.end(), std::numeric_limits<float>::lowest());
  if (laneCount == 0) {
    return;
  }
  float inner = 0.0f;
  float outer = 0.0f;
  bodyLines(squad, inner, outer);
  const std::int32_t needed = neededWall(squad, pieces);
  // Where the squad is beside a piece: from `near` to `far` units ahead of
  // its front, with a little room.
  constexpr float kClear = 0.3f;
  const auto nearOf = [&](const SeenPiece& piece) {
    return piece.ahead - 0.5f * piece.length - kClear;
  };
  // The pieces weighed, the nearest first.
  std::size_t weighedAt[kMostPieces];
  std::size_t count = 0;
  for (std::size_t p = 0; p < pieces.size(); ++p) {
    if (!weighed(pieces[p], true, lookAhead)) {
      continue;
    }
    const float near = nearOf(pieces[p]);
    if (count < kMostPieces) {
      weighedAt[count++] = p;
    } else if (near < nearOf(pieces[weighedAt[count - 1]])) {
      weighedAt[count - 1] = p;
    } else {
      continue;
    }
    for (std::size_t i = count - 1; i > 0 && near < nearOf(pieces[weighedAt[i - 1]]); --i) {
      std::swap(weighedAt[i], weighedAt[i - 1]);
    }
  }
  float near[kMostPieces];
  float far[kMostPieces];
  for (std::size_t i = 0; i < count; ++i) {
    const SeenPiece& piece = pieces[weighedAt[i]];
    near[i] = nearOf(piece);
    far[i] = piece.ahead + 0.5f * piece.length + squad.depth + kClear;
  }
  // What each piece is worth in each lane held past it, and from each piece
  // on, the sum of those.
  float worth[kMostLanes][kMostPieces];
  float from[kMostLanes][kMostPieces + 1];
  for (std::size_t l = 0; l < laneCount; ++l) {
    for (std::size_t i = 0; i < count; ++i) {
      worth[l][i] = squadPieceScore(pieces[weighedAt[i]], lanes[l], squad, pieces, inner, outer,
                                    true, needed);
    }
    from[l][count] = 0.0f;
    for (std::size_t i = count; i-- > 0;) {
      from[l][i] = from[l][i + 1] + worth[l][i];
    }
  }
  // Where the squad may turn from one lane to another: once its back is
  // past a piece.
  constexpr std::size_t kMostTurns = 10;
  float turns[kMostTurns];
  std::size_t turnCount = 0;
  for (std::size_t i = 0; i < count && turnCount < kMostTurns; ++i) {
    if (far[i] > 0.0f && far[i] < lookAhead) {
      turns[turnCount++] = far[i];
    }
  }
  const float speed = std::max(squad.forwardSpeed, 1e-3f);
  // Units run forward while crossing from one x to another, at the pace
  // reachedX reckons.
  const auto crossing = [&](float a, float b) {
    return std::fabs(b - a) / kSidewaysOnTheWay * speed;
  };
  // What piece i costs the squad crossing from x `a` to x `b`, setting off
  // `start` units ahead: the worst of where it runs while beside the piece,
  // and nothing good (the squad may pass beside it).
  const auto metCrossing = [&](std::size_t i, float a, float start, float b) {
    const float end = start + crossing(a, b);
    const auto at = [&](float ahead) {
      const float part =
          end > start ? std::clamp((ahead - start) / (end - start), 0.0f, 1.0f) : 1.0f;
      return a + (b - a) * part;
    };
    const float first = at(near[i]);
    const float last = at(far[i]);
    const SeenPiece& piece = pieces[weighedAt[i]];
    float worst =
        std::min({0.0f, squadPieceScore(piece, first, squad, pieces, inner, outer, true, needed),
                  squadPieceScore(piece, last, squad, pieces, inner, outer, true, needed)});
    for (std::size_t l = 0; l < laneCount; ++l) {
      if (lanes[l] > std::min(first, last) && lanes[l] < std::max(first, last)) {
        worst = std::min(worst, worth[l][i]);
      }
    }
    return worst;
  };
  // A piece good in every lane costs nothing on the way across either.
  bool harmful[kMostPieces];
  for (std::size_t i = 0; i < count; ++i) {
    harmful[i] = false;
    for (std::size_t l = 0; l < laneCount; ++l) {
      harmful[i] = harmful[i] || worth[l][i] < 0.0f;
    }
  }
  float start[kMostPieces];
  for (std::size_t first = 0; first < laneCount; ++first) {
    // On the way from where the squad is to the first lane.
    const float reached = crossing(squad.x, lanes[first]);
    const float toFirst = -kMoveCost * std::fabs(lanes[first] - squad.x);
    float held = toFirst;
    for (std::size_t i = 0; i < count; ++i) {
      start[i] = near[i] >= reached ? worth[first][i]
                 : harmful[i]       ? metCrossing(i, squad.x, 0.0f, lanes[first])
                                    : 0.0f;
      held += start[i];
    }
    scores[first] = held;
    for (std::size_t t = 0; t < turnCount; ++t) {
      const float turn = turns[t];
      if (turn < reached) {
        continue;  // not on the first lane yet
      }
      // What is passed before the turn.
      float passed = toFirst;
      for (std::size_t i = 0; i < count; ++i) {
        passed += far[i] <= turn ? start[i] : 0.0f;
      }
      for (std::size_t second = 0; second < laneCount; ++second) {
        if (second == first) {
          continue;
        }
        const float landed = turn + crossing(lanes[first], lanes[second]);
        float plan = passed - kMoveCost * std::fabs(lanes[second] - lanes[first]);
        // The pieces from the first one beyond the landing on are met in
        // the second lane; those between, on the way across.
        std::size_t beyond = 0;
        while (beyond < count && near[beyond] < landed) {
          ++beyond;
        }
        plan += from[second][beyond];
        for (std::size_t i = 0; i < beyond; ++i) {
          if (far[i] <= turn || !harmful[i]) {
            continue;
          }
          const float met = metCrossing(i, lanes[first], turn, lanes[second]);
          plan += near[i] < reached ? std::min(start[i], met) : met;
        }
        scores[first] = std::max(scores[first], plan);
      }
    }
  }
}

float chooseLane(const SquadView& squad, std::span<const SeenPiece> pieces,
                 const LaneSet& lanes) noexcept {
  const float lookAhead = !squad.bonusRun && squad.retry > 0 && squad.retry % 2 == 0
                              ? std::min(kNearLookAhead, lanes.lookAhead)
                              : lanes.lookAhead;
  // In the bonus run, lanes that keep every member between the rails (the
  // gaps beside the outer blocks are narrower than a member).
  float lowest = lanes.left;
  float highest = lanes.right;
  for (const SeenMember& member :
       squad.bonusRun || squad.retry > 0 ? squad.members : std::span<const SeenMember>{}) {
    lowest = std::max(lowest, -kTrackEdge - member.left);
    highest = std::min(highest, kTrackEdge - member.right);
  }
  if (lowest > highest) {
    lowest = highest = 0.5f * (lowest + highest);
  }
  const int count = std::max(lanes.count, 1);
  // The lane the squad is on leans as the nearest of the lanes does.
  const auto laneNumber = [&](float x) {
    if (count == 1 || lanes.right <= lanes.left) {
      return 0;
    }
    const float step = (lanes.right - lanes.left) / static_cast<float>(count - 1);
    return std::clamp(static_cast<int>(std::lround((x - lanes.left) / step)), 0, count - 1);
  };
  // The lanes from left to right: where the squad is, the lanes of the set,
  // and beside them the nearest the rails let the squad come.
  constexpr std::size_t kMostLanes = 80;
  float xs[kMostLanes];
  std::size_t laneCount = 0;
  const float here = std::clamp(squad.x, lowest, highest);
  bool hereAdded = false;
  for (int i = -1; i <= count && laneCount + 1 < kMostLanes; ++i) {
    const float x = i < 0        ? lowest
                    : i == count ? highest
                                 : (count == 1 ? lanes.left
                                               : lanes.left + (lanes.right - lanes.left) *
                                                                  static_cast<float>(i) /
                                                                  static_cast<float>(count - 1));
    if (x < lowest || x > highest) {
      continue;
    }
    if (!hereAdded && here <= x) {
      xs[laneCount++] = here;
      hereAdded = true;
    }
    xs[laneCount++] = x;
  }
  if (!hereAdded) {
    xs[laneCount++] = here;
  }
  float scores[kMostLanes];
  // On a retry on the track the bot plans a turn: a lane now and another
  // once past a piece, as a player dodges out of a narrows and back.
  if (!squad.bonusRun && squad.retry > 0) {
    plannedLaneScores(squad, pieces, lookAhead, std::span<const float>(xs, laneCount),
                      std::span<float>(scores, laneCount));
  } else {
    for (std::size_t l = 0; l < laneCount; ++l) {
      scores[l] = squad.bonusRun ? laneScore(xs[l], squad, pieces, lookAhead)
                                 : squadLaneScore(xs[l], squad, pieces, lookAhead);
    }
  }
  // Where the squad is comes first; another lane must beat it, or tie it
  // and lie nearer.
  std::size_t start = 0;
  while (start + 1 < laneCount && xs[start] != here) {
    ++start;
  }
  float best = here;
  float bestScore = scores[start] + retryLean(laneNumber(here), squad.retry);
  for (std::size_t l = 0; l < laneCount; ++l) {
    if (l == start) {
      continue;
    }
    const float x = xs[l];
    const float score = scores[l] + retryLean(laneNumber(x), squad.retry);
    const bool nearer = std::fabs(x - squad.x) < std::fabs(best - squad.x);
    if (score > bestScore + 1e-4f || (std::fabs(score - bestScore) <= 1e-4f && nearer)) {
      best = x;
      bestScore = score;
    }
  }
  return best;
}

float fingerX(float squadX, float laneX, const Steering& steering) noexcept {
  const float toGo = laneX - squadX;
  if (std::fabs(toGo) < steering.onLane || steering.horizontalSpeed <= 0.0f) {
    return steering.trailingX;
  }
  const float speed = std::clamp(kSteeringGain * toGo, -kFastestSideways, kFastestSideways);
  float gap = speed / steering.horizontalSpeed;
  // The steering drops gaps within its dead zone: ask for just past it.
  const float leastGap = steering.deadZone * 1.05f + 1e-4f;
  if (std::fabs(gap) < leastGap) {
    gap = std::copysign(leastGap, gap);
  }
  return steering.trailingX + gap;
}

}  // namespace app::bot
