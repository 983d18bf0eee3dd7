/*
 * Holds the strings that link code to scene data and to the object pool, as compile-time views of
 * literals, so passing one around allocates nothing. Tags and pool keys sit in separate namespaces
 * and serve different lookups. Changing a literal still compiles, but lookups then stop matching
 * data that keeps the old spelling.
 */
#pragma once

#include <string_view>

namespace game::tags {

// Scene tags the game compares, exactly as the scenes write them.
inline constexpr std::string_view kShooter = "Shooter";
inline constexpr std::string_view kObstacle = "Obstacle";
inline constexpr std::string_view kMoney = "Money";
inline constexpr std::string_view kGem = "Gem";
inline constexpr std::string_view kEnemy = "Enemy";
inline constexpr std::string_view kHexagon = "Hexagon";
inline constexpr std::string_view kRamp = "Ramp";
// GameManager finds the finish by this tag when it lays the bonus rows; without a match they are
// measured from z = 0.
inline constexpr std::string_view kFinishLine = "FinishLine";
inline constexpr std::string_view kPlatformEnd = "PlatformEnd";
inline constexpr std::string_view kRing = "Ring";
inline constexpr std::string_view kAlphaBarrier = "AlphaBarrier";
inline constexpr std::string_view kLetter = "Letter";
inline constexpr std::string_view kPlayer = "Player";
inline constexpr std::string_view kFloor = "Floor";
inline constexpr std::string_view kGate = "Gate";

}  // namespace game::tags

namespace game::poolKeys {

// What the object pool hands out, by key.
inline constexpr std::string_view kBullet = "Bullet";
inline constexpr std::string_view kSplat = "Splat";
inline constexpr std::string_view kMergeSplat = "MergeSplat";
inline constexpr std::string_view kGoldCoinBlast = "GoldCoinBlast";
inline constexpr std::string_view kStarBlast = "StarBlast";
inline constexpr std::string_view kHeartBlast = "HeartBlast";
inline constexpr std::string_view kPunchParticle = "PunchParticle";

}  // namespace game::poolKeys
