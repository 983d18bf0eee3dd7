#pragma once

#include <cstdint>

#include "platform/core/FieldDescription.h"
#include "platform/core/Math.h"

namespace platform {

/// A button: a click calls the behaviour operation bound in scene data. A
/// press lands on the button under the finger; the click comes when the finger
/// is lifted over the same button. While pressed it shows `pressedTint`.
class Button final : public Component {
  SR_COMPONENT(Button, Component)

 public:
  Action onClick;
  /// Whether the button accepts clicks; one that does not ignores presses.
  bool interactable = true;
  /// Multiplies the colour of the button's image while it is pressed.
  Vec4 pressedTint{0.8f, 0.8f, 0.8f, 1.0f};

  static void describe(TypeBuilder<Button>& type);

  /// Clicks the button as a finger would; false when it does not accept clicks.
  bool click();
  [[nodiscard]] bool pressed() const noexcept { return pressed_; }
  void setPressed(bool pressed) noexcept { pressed_ = pressed; }
  [[nodiscard]] int clickCount() const noexcept { return clicks_; }

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  friend class UiSystem;

  bool pressed_ = false;
  int clicks_ = 0;
  std::uint32_t uiSlot_ = 0;  ///< in the scene's list of live buttons; 0: not listed
};

}  // namespace platform
