#pragma once

#include <cstdint>
#include <span>

namespace app::bot {

// How the autoplay bot chooses where to steer, as pure rules: the scene
// reader turns the track ahead into a list of seen pieces, these rules score
// lanes across the track and turn the chosen lane into a finger position.

/// One piece of the track ahead of the squad, as the bot sees it.
struct SeenPiece {
  enum class Kind {
    GoodGate,         ///< a gate that looks green (more damage, range, fire rate; a multiply)
    BadGate,          ///< a gate that looks red
    MatchingShooter,  ///< a loose shooter with the letter of a member: it merges
    OtherShooter,     ///< a loose shooter with another letter: it is punched away
    Money,
    Gem,
    Target,    ///< a block or an enemy: the squad's bullets wear it down
    Obstacle,  ///< knocks out a member and cannot be shot away
    Wall,      ///< a checkpoint wall: passable when `number` <= the biggest letter
  };
  Kind kind = Kind::Obstacle;
  float left = 0.0f;        ///< world x of its left edge
  float right = 0.0f;       ///< world x of its right edge
  float ahead = 0.0f;       ///< world units from the squad's front to the piece, forward
  std::int32_t number = 0;  ///< Wall: the letter index it asks for
};

/// The squad as the rules need it.
struct SquadView {
  float x = 0.0f;          ///< world x of the player object
  float leftMost = 0.0f;   ///< x of the leftmost member's centre, from `x` (0 or less)
  float rightMost = 0.0f;  ///< x of the rightmost member's centre, from `x` (0 or more)
  std::int32_t biggestLetter = 0;
};

/// Half the width of one member, in world units: what it touches of a piece
/// beside it.
inline constexpr float kMemberHalfWidth = 0.45f;
/// Something good counts only when its centre is this near a member's line:
/// a graze may miss it.
inline constexpr float kSureReach = 0.3f;

/// The lanes the bot weighs: `count` evenly from `left` to `right`, pieces
/// up to `lookAhead` units ahead.
struct LaneSet {
  float left = -3.2f;
  float right = 3.2f;
  int count = 17;
  float lookAhead = 30.0f;
};

/// What a piece is worth to a squad that runs into it, before distance: good
/// gates, merges, money and gems above 0; red gates, targets, obstacles and
/// walls too high for the biggest letter below.
[[nodiscard]] float pieceWorth(const SeenPiece& piece, std::int32_t biggestLetter) noexcept;

/// The score of running down `laneX` (where the player object would run):
/// the worth of every piece the squad would meet there, nearer pieces
/// counting more, less a small cost of moving away from where the squad is.
/// A harmful piece meets the squad when it overlaps any member's width; a good
/// one only when its centre lies within kSureReach of the members' line.
[[nodiscard]] float laneScore(float laneX, const SquadView& squad,
                              std::span<const SeenPiece> pieces, float lookAhead) noexcept;

/// The lane with the best score; of equal scores the one nearest the squad.
[[nodiscard]] float chooseLane(const SquadView& squad, std::span<const SeenPiece> pieces,
                               const LaneSet& lanes = {}) noexcept;

/// What the steering reads: lateral speed = `horizontalSpeed` x (finger x -
/// trailing x), in viewport units, 0 when the gap is within `deadZone`.
struct Steering {
  float trailingX = 0.5f;
  float horizontalSpeed = 1.0f;
  float deadZone = 0.0f;
};

/// Where to hold the finger (viewport x, unclamped) so that the squad heads
/// for `laneX`: a lateral speed that grows with the distance and is capped,
/// just past the dead zone when the squad is close, and no gap at all once it
/// is within `kOnLane`.
[[nodiscard]] float fingerX(float squadX, float laneX, const Steering& steering) noexcept;

/// Within this many units of its lane the squad is on it and runs straight.
inline constexpr float kOnLane = 0.15f;
/// The fastest sideways speed the bot asks for, in world units per second.
inline constexpr float kFastestSideways = 8.0f;

}  // namespace app::bot
