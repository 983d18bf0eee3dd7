#pragma once

#include <string_view>

namespace platform {
class Audio;
}

namespace game {

/// The game's effects and its music loop, made in code at start: no sound
/// file ships with the game. Names as `Audio::find` knows them.
namespace sounds {

inline constexpr std::string_view kShot = "shot";
inline constexpr std::string_view kHit = "hit";
inline constexpr std::string_view kBlockBreak = "blockBreak";
inline constexpr std::string_view kCoinTick = "coinTick";
inline constexpr std::string_view kMerge = "merge";
inline constexpr std::string_view kPunch = "punch";
inline constexpr std::string_view kKnockOut = "knockOut";
inline constexpr std::string_view kGateGood = "gateGood";
inline constexpr std::string_view kGateBad = "gateBad";
inline constexpr std::string_view kCheckpointPass = "checkpointPass";
inline constexpr std::string_view kCheckpointLoss = "checkpointLoss";
inline constexpr std::string_view kJump = "jump";
inline constexpr std::string_view kRingCrack = "ringCrack";
inline constexpr std::string_view kLanding = "landing";
inline constexpr std::string_view kWin = "win";
inline constexpr std::string_view kFail = "fail";
inline constexpr std::string_view kButton = "button";
/// The music: 16 s at 120 beats a minute, looping without a seam.
inline constexpr std::string_view kMusic = "music";

/// Adds every effect and the music to `audio`, synthesised when its backend
/// plays them: the effects there and then, the music beside the start (it
/// plays from the first frame after it is made). A backend that only keeps
/// time (a headless run) takes their lengths, and nothing is synthesised.
void addAll(platform::Audio& audio);

}  // namespace sounds
}  // namespace game
