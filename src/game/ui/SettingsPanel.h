#pragma once

#include <string_view>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace game {

/// The settings behind the gear on the start screen: sound, music and, where
/// the platform can vibrate, vibration (asked at the first frame and again
/// whenever the panel opens: a phone's vibration may be found only once the
/// first frame is on screen). Each switch is stored and flushed the
/// moment it changes and takes effect at once. The gear shows while the start
/// button does and the panel is closed; the panel lies over everything below
/// it, so a press meant for a switch never starts the run. The start screen's
/// other controls (the start button, the shop's cards) leave the screen while
/// the panel is open, so that none shows dimmed beside the box where a tap
/// cannot reach it, and come back whole when it closes.
class SettingsPanel final : public platform::Behaviour {
  SR_COMPONENT(SettingsPanel, platform::Behaviour)

 public:
  platform::Ref<platform::Object> gearButton;
  /// The start screen's start button: the gear shows only beside it.
  platform::Ref<platform::Object> startButton;
  /// The panel itself, inactive until the gear is pressed.
  platform::Ref<platform::Object> panel;
  /// What the panel hides while it is open: those showing at its opening
  /// show again at its closing.
  std::vector<platform::Ref<platform::Object>> hiddenWhileOpen;
  platform::Ref<platform::Text> soundText;
  platform::Ref<platform::Text> musicText;
  platform::Ref<platform::Text> vibrationText;
  /// The vibration switch, hidden where the platform has no vibration.
  platform::Ref<platform::Object> vibrationButton;
  /// The panel's box, which loses the vibration switch's row when it is
  /// hidden (its switches hang from its top, its button sits at its bottom).
  platform::Ref<platform::RectTransform> box;
  /// The height of one switch's row, in canvas units.
  float rowHeight = 180.0f;

  static void describe(platform::TypeBuilder<SettingsPanel>& type);

  void open();
  void close();
  void toggleSound();
  void toggleMusic();
  void toggleVibration();

 protected:
  void onFirstRun() override;
  void onFrame() override;

 private:
  void toggle(std::string_view key);
  void showSwitches();
  /// Shows the vibration switch and its row in the box where the platform
  /// can vibrate, and hides them where it cannot.
  void fitVibration();

  std::vector<platform::Ref<platform::Object>> hidden_;  ///< by the opening, for the closing
  bool vibrationFitted_ = false;
  bool vibrationShown_ = true;  // as the scene file lays the box out
};

}  // namespace game
