#pragma once

#include <cstdint>
#include <span>

namespace app::bot {

// How the autoplay bot chooses where to steer, as pure rules: the scene
// reader turns the track ahead into a list of seen pieces and the squad into
// its members; these rules score lanes across the track, member by member,
// and turn the chosen lane into a finger position.

/// A bat as the bot has watched it sweep: its carrier runs from one end to
/// the other in `sweepSeconds` (fast at first, slowing into the end), rests
/// kBatRest at the end and sweeps back.
struct BatSweep {
  float centre = 0.0f;      ///< world x halfway between the ends
  float reach = 0.0f;       ///< from the centre to either end
  float halfWidth = 0.75f;  ///< half the width of its body
  float sweepSeconds = 1.5f;
  float x = 0.0f;   ///< world x of the carrier now
  int heading = 0;  ///< +1 or -1: sweeping that way; 0: resting at an end
};
inline constexpr float kBatRest = 0.1f;

/// One piece of the track ahead of the squad, as the bot sees it.
struct SeenPiece {
  enum class Kind {
    GoodGate,  ///< a gate that looks green (more damage, range, fire rate; a multiply)
    BadGate,   ///< a gate that looks red
    Shooter,   ///< a loose shooter of letter `number`: it merges into a member of that letter
    Money,
    Gem,
    Target,    ///< a block or an enemy of `number` hit points: shot down, or it knocks out
    Obstacle,  ///< knocks out the member touching it and cannot be shot away
    Wall,      ///< a checkpoint wall: passable when `number` <= the biggest letter
    Ramp,      ///< a member that touches it throws the whole squad up, over what lies low behind
  };
  Kind kind = Kind::Obstacle;
  float left = 0.0f;        ///< world x of its left edge
  float right = 0.0f;       ///< world x of its right edge
  float ahead = 0.0f;       ///< world units from the squad's front to the piece, forward
  std::int32_t number = 0;  ///< Shooter: its letter index; Target: its value; Wall: its letter
  /// A target that sweeps across the track (a bat): its left and right are
  /// where it will sweep while the squad passes it (batBand), and the bot
  /// does not count on shooting it down.
  bool sweeps = false;
  /// A bat whose sweep the bot has watched: how it sweeps (`foreseen`).
  bool foreseen = false;
  BatSweep sweep;
  /// Its depth along the track, and whether it stands low enough for a squad
  /// thrown up by a ramp to pass over it.
  float length = 0.0f;
  bool low = false;
};

/// One squad member, as the rules need it.
struct SeenMember {
  float left = 0.0f;   ///< x of its collider's left edge, from the player object's x
  float right = 0.0f;  ///< x of its collider's right edge, from the player object's x
  std::int32_t letter = 0;
  /// The damage one volley deals to what stands in its line, and the
  /// seconds between volleys (0: it does not shoot).
  float volleyDamage = 0.0f;
  float volleyInterval = 0.0f;
  /// Seconds until its next volley; below 0: the bot does not know.
  float nextVolley = -1.0f;

  [[nodiscard]] float centre() const noexcept { return 0.5f * (left + right); }
};

/// Where the bat's carrier will be `seconds` from now.
[[nodiscard]] float batX(const BatSweep& bat, float seconds) noexcept;

/// The world x range the bat's body covers from `from` to `to` seconds from now.
void batBand(const BatSweep& bat, float from, float to, float& left, float& right) noexcept;

/// The seconds from now during which the squad, `ahead` units from a bat at
/// `forwardSpeed`, runs beside it, with room for a late or early guess.
void besideBat(float ahead, float forwardSpeed, float& from, float& to) noexcept;

/// The squad as the rules need it. The first member is the lead, whose letter
/// the ring fall at the end of the level counts.
struct SquadView {
  float x = 0.0f;  ///< world x of the player object
  std::span<const SeenMember> members;
  /// Past the finish line: every member counts, one by one (below).
  bool bonusRun = false;
  std::int32_t biggestLetter = 0;
  float forwardSpeed = 6.0f;  ///< units per second the squad runs forward
  float range = 5.6f;         ///< units ahead of a member that its bullets reach
  float depth = 0.0f;         ///< units from the front member back to the last one
  float bulletSpeed = 16.0f;  ///< world units per second a bullet flies
  /// How many times the level was lost in a row before this try: on a
  /// retry the bot leans a little toward other lanes, as a player tries
  /// another line.
  std::uint32_t retry = 0;
};

/// Room kept between a member's collider and a harmful piece beside it: the
/// steering is not exact to the hundredth.
inline constexpr float kHarmMargin = 0.08f;
/// Something good counts only when its centre is this near a member's line:
/// a graze may miss it.
inline constexpr float kSureReach = 0.3f;
/// A target counts as shot down when the squad's bullets can deal this many
/// times its value before the squad reaches it.
inline constexpr float kShootMargin = 1.25f;

/// A ramp throws the squad up for about a second: from this long after its
/// front touches the ramp to this long after, it runs above what lies low.
inline constexpr float kJumpClearFrom = 0.1f;
inline constexpr float kJumpClearTo = 0.75f;

/// Whether the squad, running as one body with its outer members' lines from
/// `from` to `to`, flies over the low `piece`: a ramp ahead of it that the
/// body touches throws the squad up, and the piece lies where every member is
/// still in the air.
[[nodiscard]] bool jumpedOver(const SeenPiece& piece, float from, float to, const SquadView& squad,
                              std::span<const SeenPiece> pieces) noexcept;

/// The lanes the bot weighs: `count` evenly from `left` to `right`, pieces
/// up to `lookAhead` units ahead.
struct LaneSet {
  float left = -3.2f;
  float right = 3.2f;
  int count = 17;
  float lookAhead = 30.0f;
};
/// On the track, lanes 0.4 units apart.
inline constexpr LaneSet kTrackLanes{};
/// In the bonus run, lanes a tenth of a unit apart find the gaps between the
/// blocks of a row, barely wider than one member, out to the rails.
inline constexpr LaneSet kBonusLanes{-3.5f, 3.5f, 71, 30.0f};

/// What a piece is worth to a squad that runs into it, before distance and
/// before counting who it knocks out: good gates, merges, money and gems
/// above 0, red gates and punches below; knock-outs are priced by laneScore.
[[nodiscard]] float pieceWorth(const SeenPiece& piece, const SquadView& squad) noexcept;

/// Whether the members lined up with `piece` when the player object runs
/// down `laneX` wear its value down before they reach it, counting only the
/// volleys that surely land while it is in reach (a volley may just have
/// gone when it comes in reach).
[[nodiscard]] bool shotDown(const SeenPiece& piece, float laneX, const SquadView& squad) noexcept;

/// Whether the members lined up with a foreseen bat, the player object
/// running down `laneX`, surely shoot it down before the squad reaches it:
/// their bullets, a volley every interval from the next one (or at whatever
/// moment, when the bot does not know it), meet the bat's body often enough
/// to wear its value down.
[[nodiscard]] bool batShotDown(const SeenPiece& bat, float laneX, const SquadView& squad) noexcept;

/// The score of running down `laneX` (where the player object would run),
/// member by member: the worth of the pieces the squad would meet there on
/// its way, less every member it would lose (a member meets a harmful piece
/// when the piece overlaps its collider as it passes), far more when it would
/// lose them all, nearer pieces counting more, less a small cost of moving
/// away from where the squad is. This threads one member through a gap
/// rather than lose them all; the bonus run is played by it.
[[nodiscard]] float laneScore(float laneX, const SquadView& squad,
                              std::span<const SeenPiece> pieces, float lookAhead) noexcept;

/// The score of running down `laneX` with the squad as one body from its
/// leftmost to its rightmost member: what is harmful costs once when it
/// overlaps that body anywhere (a target or a bat a fixed price, as the
/// squad usually shoots its way through), what is good counts when it lies
/// within it. Before the finish line, where the track's pieces move and
/// come in clusters, this plainer reckoning keeps the squad whole better
/// than counting members one by one.
[[nodiscard]] float squadLaneScore(float laneX, const SquadView& squad,
                                   std::span<const SeenPiece> pieces, float lookAhead) noexcept;

/// On a retry on the track: the best plan that starts down each of `lanes`
/// (given from left to right; at most 32, the rest are left out), into
/// `scores`. The squad crosses from where it is to the plan's first lane,
/// holds it until its back is past one of the pieces ahead, crosses to a
/// second lane and holds that one. While crossing, a piece beside the squad
/// costs the worst of where the squad runs past it and is worth nothing
/// good; elsewhere it counts as squadLaneScore counts it in the lane held.
/// So the squad can leave a narrows to let a bat sweep by and come back for
/// the next one, or take a gate and then steer clear of what stands behind
/// it; holding the first lane throughout is a plan too.
void plannedLaneScores(const SquadView& squad, std::span<const SeenPiece> pieces, float lookAhead,
                       std::span<const float> lanes, std::span<float> scores) noexcept;

/// The lane with the best score (squadLaneScore on the track, the best plan
/// of plannedLaneScores there on a retry, laneScore in the bonus run); of
/// equal scores the one nearest the squad.
[[nodiscard]] float chooseLane(const SquadView& squad, std::span<const SeenPiece> pieces,
                               const LaneSet& lanes = {}) noexcept;

/// What the steering reads: lateral speed = `horizontalSpeed` x (finger x -
/// trailing x), in viewport units, 0 when the gap is within `deadZone`.
struct Steering {
  float trailingX = 0.5f;
  float horizontalSpeed = 1.0f;
  float deadZone = 0.0f;
  /// Within this many units of its lane the squad is on it and runs straight.
  float onLane = 0.15f;
};
/// How near its lane the squad runs: on the track near enough, in the bonus
/// run near enough for a member to pass a gap between blocks.
inline constexpr float kOnTrackLane = 0.15f;
inline constexpr float kOnBonusLane = 0.04f;

/// Where to hold the finger (viewport x, unclamped) so that the squad heads
/// for `laneX`: a lateral speed that grows with the distance and is capped,
/// just past the dead zone when the squad is close, and no gap at all once it
/// is within `onLane`.
[[nodiscard]] float fingerX(float squadX, float laneX, const Steering& steering) noexcept;

/// The fastest sideways speed the bot asks for, in world units per second.
inline constexpr float kFastestSideways = 8.0f;

}  // namespace app::bot
