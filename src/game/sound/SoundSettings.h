#pragma once

#include <cstdint>
#include <string_view>

namespace platform {
class Audio;
class SettingsStore;
}  // namespace platform

namespace game {

/// The player's sound, music and vibration switches, kept in the settings
/// store beside the progress keys. Their "settings_" prefix keeps them apart
/// from every progress key; a missing key, or a value other than 0 or 1 that
/// the game did not write, counts as on.
namespace settings {

inline constexpr std::string_view kSound = "settings_sound";
inline constexpr std::string_view kMusic = "settings_music";
inline constexpr std::string_view kVibration = "settings_vibration";

[[nodiscard]] bool isOn(const platform::SettingsStore& store, std::string_view key);
/// Stores the switch and flushes at once: a setting is a choice the player
/// made, and it must outlive a crash.
void set(platform::SettingsStore& store, std::string_view key, bool on);
/// Switches the effects and the music as the store says.
void apply(const platform::SettingsStore& store, platform::Audio& audio);

}  // namespace settings
}  // namespace game
