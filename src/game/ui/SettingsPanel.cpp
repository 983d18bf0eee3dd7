/*
 * Keeps the stored switches, their labels and the visible controls in step. A switch press goes
 * through toggle, which flips the stored value, hands the store to the audio service and redraws
 * the labels from the store, so the labels follow what is stored. Opening fits the vibration row,
 * refreshes the labels and records which controls it hid; closing shows those again. Each frame
 * decides whether the gear is visible.
 */
#include "game/ui/SettingsPanel.h"

#include <string>

#include "game/flow/SavedProgress.h"
#include "game/sound/SoundSettings.h"
#include "platform/audio/Audio.h"
#include "platform/audio/Rumble.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"

namespace game {

namespace {

// A tick or a cross as well as the word, so the state never rests on colour.
void showSwitch(const platform::Ref<platform::Text>& label, const char* name, bool on) {
  if (platform::Text* text = label.get()) {
    text->setText(std::string(name) + (on ? "  \u2714 ON" : "  \u2718 OFF"));
  }
}

/// The platform's vibration, or null where it has none.
platform::Rumble* rumbleOf(const platform::Scene& scene) {
  platform::Rumble* rumble = scene.service<platform::Rumble>();
  return rumble != nullptr && rumble->available() ? rumble : nullptr;
}

}  // namespace

void SettingsPanel::describe(platform::TypeBuilder<SettingsPanel>& type) {
  type.field("gearButton", &SettingsPanel::gearButton).markRequired();
  type.field("startButton", &SettingsPanel::startButton).markRequired();
  type.field("panel", &SettingsPanel::panel).markRequired();
  type.field("hiddenWhileOpen", &SettingsPanel::hiddenWhileOpen);
  type.field("soundText", &SettingsPanel::soundText).markRequired();
  type.field("musicText", &SettingsPanel::musicText).markRequired();
  type.field("vibrationText", &SettingsPanel::vibrationText).markRequired();
  type.field("vibrationButton", &SettingsPanel::vibrationButton).markRequired();
  type.field("box", &SettingsPanel::box).markRequired();
  type.field("rowHeight", &SettingsPanel::rowHeight);
  type.operation("open", &SettingsPanel::open);
  type.operation("close", &SettingsPanel::close);
  type.operation("toggleSound", &SettingsPanel::toggleSound);
  type.operation("toggleMusic", &SettingsPanel::toggleMusic);
  type.operation("toggleVibration", &SettingsPanel::toggleVibration);
}

void SettingsPanel::onFirstRun() {
  fitVibration();
  showSwitches();
}

void SettingsPanel::fitVibration() {
  const bool canVibrate = rumbleOf(scene()) != nullptr;
  // The first call passes even when nothing differs from the assumed layout, so the switch's
  // active state is set at least once; later calls stop here until the platform's answer changes.
  if (vibrationFitted_ && canVibrate == vibrationShown_) {
    return;
  }
  if (platform::Object* vibration = vibrationButton.get()) {
    vibration->setActive(canVibrate);
  }
  // The box comes with the switch's row; no gap where the switch is not.
  if (platform::RectTransform* r = box.get(); r != nullptr && canVibrate != vibrationShown_) {
    // The height moves only when the answer changes: with a row of 180, no vibration at first
    // takes 180 off, and finding it later adds 180 back.
    r->sizeDelta.y += canVibrate ? rowHeight : -rowHeight;
  }
  vibrationShown_ = canVibrate;
  vibrationFitted_ = true;
}

void SettingsPanel::onFrame() {
  platform::Object* gear = gearButton.get();
  if (gear == nullptr) {
    return;
  }
  const platform::Object* start = startButton.get();
  const platform::Object* shown = panel.get();
  // The start button is checked through its parents, so hiding a parent hides the gear too; a
  // missing panel counts as closed.
  const bool wanted =
      start != nullptr && start->activeInHierarchy() && (shown == nullptr || !shown->activeSelf());
  if (gear->activeSelf() != wanted) {
    gear->setActive(wanted);
  }
}

void SettingsPanel::open() {
  if (platform::Object* shown = panel.get()) {
    fitVibration();
    showSwitches();
    shown->setActive(true);
    for (const platform::Ref<platform::Object>& ref : hiddenWhileOpen) {
      // Only controls showing now are recorded, so one that was off already stays off at closing,
      // and opening twice adds no second entry for a hidden one.
      if (platform::Object* object = ref.get(); object != nullptr && object->activeSelf()) {
        object->setActive(false);
        hidden_.push_back(ref);
      }
    }
  }
}

void SettingsPanel::close() {
  if (platform::Object* shown = panel.get()) {
    shown->setActive(false);
  }
  for (const platform::Ref<platform::Object>& ref : hidden_) {
    if (platform::Object* object = ref.get()) {
      object->setActive(true);
    }
  }
  // Emptied so that the next closing does not show controls from an earlier opening.
  hidden_.clear();
}

void SettingsPanel::toggle(std::string_view key) {
  platform::SettingsStore& store = progress::store(scene());
  settings::set(store, key, !settings::isOn(store, key));
  // The new value is stored first, because apply is given the store; without an audio service the
  // switch still changes and the labels follow.
  if (platform::Audio* audio = scene().service<platform::Audio>()) {
    settings::apply(store, *audio);
  }
  showSwitches();
}

void SettingsPanel::toggleSound() {
  toggle(settings::kSound);
}

void SettingsPanel::toggleMusic() {
  toggle(settings::kMusic);
}

void SettingsPanel::toggleVibration() {
  toggle(settings::kVibration);
  // A short buzz says what the switch now means.
  platform::Rumble* rumble = rumbleOf(scene());
  // Read after the toggle, so the buzz comes only when the switch has just been turned on.
  if (rumble != nullptr && settings::isOn(progress::store(scene()), settings::kVibration)) {
    rumble->play(0.5f, 0.1f);
  }
}

void SettingsPanel::showSwitches() {
  const platform::SettingsStore& store = progress::store(scene());
  showSwitch(soundText, "SOUND", settings::isOn(store, settings::kSound));
  showSwitch(musicText, "MUSIC", settings::isOn(store, settings::kMusic));
  showSwitch(vibrationText, "VIBRATION", settings::isOn(store, settings::kVibration));
}

}  // namespace game
