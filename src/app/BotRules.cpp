#include "app/BotRules.h"

#include <algorithm>
#include <cmath>

namespace app::bot {

namespace {

/// Pieces this near count fully; one at this distance counts half.
constexpr float kHalfWorthDistance = 8.0f;
/// Score lost per world unit of sideways travel, so that the squad does not
/// wander for nothing.
constexpr float kMoveCost = 0.5f;
/// Sideways speed per unit of distance to the lane, per second.
constexpr float kSteeringGain = 4.0f;

}  // namespace

float pieceWorth(const SeenPiece& piece, std::int32_t biggestLetter) noexcept {
  using Kind = SeenPiece::Kind;
  switch (piece.kind) {
    case Kind::GoodGate:
      return 40.0f;
    case Kind::BadGate:
      return -40.0f;
    case Kind::MatchingShooter:
      return 30.0f;
    case Kind::OtherShooter:
      return -5.0f;
    case Kind::Money:
      return 10.0f;
    case Kind::Gem:
      return 15.0f;
    case Kind::Target:
      return -20.0f;
    case Kind::Obstacle:
      return -80.0f;
    case Kind::Wall:
      return piece.number > biggestLetter ? -100.0f : 0.0f;
  }
  return 0.0f;
}

float laneScore(float laneX, const SquadView& squad, std::span<const SeenPiece> pieces,
                float lookAhead) noexcept {
  float score = -kMoveCost * std::fabs(laneX - squad.x);
  for (const SeenPiece& piece : pieces) {
    if (piece.ahead < 0.0f || piece.ahead > lookAhead) {
      continue;
    }
    const float worth = pieceWorth(piece, squad.biggestLetter);
    const float from = laneX + squad.leftMost;
    const float to = laneX + squad.rightMost;
    const float centre = 0.5f * (piece.left + piece.right);
    const bool meets = worth > 0.0f ? centre >= from - kSureReach && centre <= to + kSureReach
                                    : piece.right >= from - kMemberHalfWidth &&
                                          piece.left <= to + kMemberHalfWidth;
    if (meets) {
      score += worth / (1.0f + piece.ahead / kHalfWorthDistance);
    }
  }
  return score;
}

float chooseLane(const SquadView& squad, std::span<const SeenPiece> pieces,
                 const LaneSet& lanes) noexcept {
  const int count = std::max(lanes.count, 1);
  float best = std::clamp(squad.x, lanes.left, lanes.right);
  float bestScore = laneScore(best, squad, pieces, lanes.lookAhead);
  for (int i = 0; i < count; ++i) {
    const float x = count == 1 ? lanes.left
                               : lanes.left + (lanes.right - lanes.left) * static_cast<float>(i) /
                                                  static_cast<float>(count - 1);
    const float score = laneScore(x, squad, pieces, lanes.lookAhead);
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
  if (std::fabs(toGo) < kOnLane || steering.horizontalSpeed <= 0.0f) {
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
