/*
 * Reads and writes the game's integers in the settings store that the scene offers as a service.
 * Each function reaches it through store(), so a missing service fails in one place. The readers
 * differ only in what they do with a missing key: leave it missing, write the default, or write
 * and flush it.
 */
#include "game/flow/SavedProgress.h"

#include "platform/core/Assert.h"
#include "platform/core/Scene.h"
#include "platform/store/SettingsStore.h"

namespace game::progress {

platform::SettingsStore& store(const platform::Scene& scene) {
  platform::SettingsStore* settings = scene.service<platform::SettingsStore>();
  if (settings == nullptr) {
    // The dereference below relies on this call not returning.
    platform::detail::assertionFailed("scene.service<SettingsStore>() != nullptr",
                                      "the game keeps progress but its app provided no store",
                                      __FILE__, __LINE__);
  }
  return *settings;
}

std::int32_t readOrWriteDefault(const platform::Scene& scene, std::string_view key,
                                std::int32_t fallback) {
  platform::SettingsStore& s = store(scene);
  // A stored 0 counts as present and is returned.
  if (s.hasKey(key)) {
    return s.getInt(key);
  }
  s.setInt(key, fallback);
  return fallback;
}

std::int32_t readOrWriteDefaultFlushed(const platform::Scene& scene, std::string_view key,
                                       std::int32_t fallback) {
  platform::SettingsStore& s = store(scene);
  if (s.hasKey(key)) {
    return s.getInt(key);
  }
  s.setInt(key, fallback);
  // Comes after the write so that the new default is included; a key already present returned
  // earlier without a flush.
  s.flush();
  return fallback;
}

std::int32_t readOrDefault(const platform::Scene& scene, std::string_view key,
                           std::int32_t fallback) {
  const platform::SettingsStore& s = store(scene);
  return s.hasKey(key) ? s.getInt(key) : fallback;
}

void write(const platform::Scene& scene, std::string_view key, std::int32_t value, bool flush) {
  platform::SettingsStore& s = store(scene);
  s.setInt(key, value);
  if (flush) {
    s.flush();
  }
}

void flush(const platform::Scene& scene) {
  store(scene).flush();
}

}  // namespace game::progress
