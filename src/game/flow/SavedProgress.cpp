#include "game/flow/SavedProgress.h"

#include "platform/store/MemorySettingsStore.h"

namespace game::progress {

namespace {

platform::SettingsStore* current = nullptr;

platform::SettingsStore& standIn() {
  static platform::MemorySettingsStore memory;
  return memory;
}

}  // namespace

platform::SettingsStore& store() {
  return current != nullptr ? *current : standIn();
}

void useStore(platform::SettingsStore* settings) noexcept {
  current = settings;
}

std::int32_t readOrWriteDefault(std::string_view key, std::int32_t fallback) {
  platform::SettingsStore& s = store();
  if (s.hasKey(key)) {
    return s.getInt(key);
  }
  s.setInt(key, fallback);
  return fallback;
}

std::int32_t readOrWriteDefaultFlushed(std::string_view key, std::int32_t fallback) {
  platform::SettingsStore& s = store();
  if (s.hasKey(key)) {
    return s.getInt(key);
  }
  s.setInt(key, fallback);
  s.flush();
  return fallback;
}

std::int32_t readOrDefault(std::string_view key, std::int32_t fallback) {
  const platform::SettingsStore& s = store();
  return s.hasKey(key) ? s.getInt(key) : fallback;
}

void write(std::string_view key, std::int32_t value, bool flush) {
  platform::SettingsStore& s = store();
  s.setInt(key, value);
  if (flush) {
    s.flush();
  }
}

}  // namespace game::progress
