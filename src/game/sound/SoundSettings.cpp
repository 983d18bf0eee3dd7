/*
 * Keeps on/off switches as integers in the settings store and passes the sound and music ones to
 * the audio. Storing a switch does not reach the audio; apply has to follow.
 */
#include "game/sound/SoundSettings.h"

#include "platform/audio/Audio.h"
#include "platform/store/SettingsStore.h"

namespace game::settings {

bool isOn(const platform::SettingsStore& store, std::string_view key) {
  return !store.hasKey(key) || store.getInt(key) != 0;
}

void set(platform::SettingsStore& store, std::string_view key, bool on) {
  store.setInt(key, on ? 1 : 0);
  store.flush();
}

void apply(const platform::SettingsStore& store, platform::Audio& audio) {
  audio.setEffectsOn(isOn(store, kSound));
  audio.setMusicOn(isOn(store, kMusic));
}

}  // namespace game::settings
