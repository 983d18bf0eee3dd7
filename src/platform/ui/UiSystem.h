#pragma once

#include <string_view>

#include "platform/core/Ref.h"
#include "platform/core/SceneSystem.h"
#include "platform/input/Pointer.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiLayout.h"

namespace platform {

/// The user interface of a scene: turns pointer presses into button clicks.
/// The host calls processPointer once per frame, right after the pointer is
/// latched (phase 1). The pointer is not consumed: behaviours still see the
/// press, as a touch on a button is also a touch on the screen.
class UiSystem final : public SceneSystem {
 public:
  explicit UiSystem(Scene& scene) : scene_(scene) {}

  /// The scene's UI system, added on first use.
  static UiSystem& of(Scene& scene);

  void processPointer(const Pointer& pointer, const Screen& screen);
  /// Clicks the button on the object with this name, as a finger would. False
  /// when there is no active button of that name; a button that does not
  /// accept clicks ignores the press but counts as found.
  bool pressByName(std::string_view name);

  /// The layout of the last press or release, for drawing and tests.
  [[nodiscard]] const UiLayout& layout() const noexcept { return layout_; }
  [[nodiscard]] Button* pressedButton() const noexcept { return pressed_.get(); }

 private:
  Scene& scene_;
  UiLayout layout_;
  Ref<Button> pressed_;
};

/// Makes the UI components known to scene data.
void registerUiComponents();

}  // namespace platform
