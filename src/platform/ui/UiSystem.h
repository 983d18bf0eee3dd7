#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/SceneSystem.h"
#include "platform/input/Pointer.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiLayout.h"

namespace platform {

class Canvas;
class WorldLabelCeiling;

/// The user interface of a scene: turns pointer presses into button clicks,
/// and keeps the live canvases and buttons, so that laying out, drawing and
/// pressing by name look at those alone, never at the whole scene. Each joins
/// when it becomes live and leaves when it stops.
/// The host calls processPointer once per frame, right after the pointer is
/// latched (phase 1). The pointer is not consumed: behaviours still see the
/// press, as a touch on a button is also a touch on the screen.
class UiSystem final : public SceneSystem {
 public:
  explicit UiSystem(Scene& scene) : scene_(scene) {}

  /// The scene's UI system, added on first use.
  static UiSystem& of(Scene& scene);
  /// The scene's UI system, or null when no canvas or button was ever in it.
  [[nodiscard]] static const UiSystem* find(const Scene& scene) noexcept;

  void processPointer(const Pointer& pointer, const Screen& screen);
  /// Clicks the button on the object with this name, as a finger would. False
  /// when there is no active button of that name; a button that does not
  /// accept clicks ignores the press but counts as found.
  bool pressByName(std::string_view name);

  /// The layout of the last press or release, for drawing and tests.
  [[nodiscard]] const UiLayout& layout() const noexcept { return layout_; }
  [[nodiscard]] Button* pressedButton() const noexcept { return pressed_.get(); }

  /// The live canvases in the order they were made (Canvas::sequence).
  [[nodiscard]] std::span<Canvas* const> canvases() const noexcept { return canvases_; }
  /// The live buttons, in no particular order.
  [[nodiscard]] std::span<Button* const> buttons() const noexcept { return buttons_; }
  /// The live elements that world labels stay under, in no particular order.
  [[nodiscard]] std::span<WorldLabelCeiling* const> labelCeilings() const noexcept {
    return labelCeilings_;
  }

  void add(Canvas& canvas);
  void remove(Canvas& canvas);
  void add(Button& button);
  void remove(Button& button);
  void add(WorldLabelCeiling& ceiling);
  void remove(WorldLabelCeiling& ceiling);
  [[nodiscard]] std::uint64_t nextCanvasSequence() noexcept { return ++canvasesMade_; }

 private:
  Scene& scene_;
  UiLayout layout_;
  Ref<Button> pressed_;
  std::vector<Canvas*> canvases_;                  ///< few, kept in order
  std::vector<Button*> buttons_;                   ///< each knows its place (Button::uiSlot_)
  std::vector<WorldLabelCeiling*> labelCeilings_;  ///< few
  std::uint64_t canvasesMade_ = 0;
};

/// Makes the UI components known to scene data.
void registerUiComponents();

}  // namespace platform
