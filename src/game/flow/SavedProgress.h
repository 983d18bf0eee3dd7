#pragma once

#include <cstdint>
#include <string_view>

namespace platform {
class Scene;
class SettingsStore;
}  // namespace platform

namespace game {

/// The seven keys under which the game keeps its progress, and the three ways
/// a reader treats a missing key. Every read tests for the key first, so the
/// store's own fallback is never relied on.
namespace progress {

inline constexpr std::string_view kLevel = "level";
inline constexpr std::string_view kMoney = "Money";
inline constexpr std::string_view kGem = "Gem";
inline constexpr std::string_view kLevelIndex = "LevelIndex";
inline constexpr std::string_view kFireRateUpgradeLevel = "FireRateUpgradeLevel";
inline constexpr std::string_view kDamageUpgradeLevel = "DamageUpgradeLevel";
inline constexpr std::string_view kDamageUpgradedInLevel = "damageUpgradedInLevel";

/// The store the app provided to `scene`. A scene that keeps progress without
/// one would lose it, so that stops the program with a message.
[[nodiscard]] platform::SettingsStore& store(const platform::Scene& scene);

/// The stored value, or the default written back without a flush.
std::int32_t readOrWriteDefault(const platform::Scene& scene, std::string_view key,
                                std::int32_t fallback);
/// The stored value, or the default written back and flushed at once.
std::int32_t readOrWriteDefaultFlushed(const platform::Scene& scene, std::string_view key,
                                       std::int32_t fallback);
/// The stored value, or the default, leaving the store as it is.
[[nodiscard]] std::int32_t readOrDefault(const platform::Scene& scene, std::string_view key,
                                         std::int32_t fallback);
/// Writes a value; with `flush`, makes it and every earlier write durable.
void write(const platform::Scene& scene, std::string_view key, std::int32_t value, bool flush);
/// Makes every write so far durable.
void flush(const platform::Scene& scene);

}  // namespace progress
}  // namespace game
