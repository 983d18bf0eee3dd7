#pragma once

#include <cstdint>

#include "platform/core/FieldDescription.h"
#include "platform/input/Screen.h"
#include "platform/ui/RectTransform.h"

namespace platform {

/// The root of a user interface. Its children are laid out in canvas units: a
/// reference resolution (1080 x 1920 for the portrait game) scaled to fit the
/// screen whole, so that nothing designed for the reference falls off a taller
/// or wider screen; the canvas then spans the whole screen in those units.
class Canvas final : public Component {
  SR_COMPONENT(Canvas, Component)

 public:
  Vec2 referenceResolution{1080.0f, 1920.0f};

  static void describe(TypeBuilder<Canvas>& type);

  /// Screen pixels per canvas unit.
  [[nodiscard]] float scaleFactor(const Screen& screen) const noexcept;
  /// The canvas rectangle in canvas units: the whole screen.
  [[nodiscard]] UiRect rect(const Screen& screen) const noexcept;
  /// A point in screen pixels (origin bottom left) in canvas units.
  [[nodiscard]] Vec2 screenToCanvas(Vec2 screenPoint, const Screen& screen) const noexcept;

  /// Its place among the scene's canvases: the order they were made in, which
  /// is the order they are drawn in (a later one on top).
  [[nodiscard]] std::uint64_t sequence() const noexcept { return sequence_; }

 protected:
  void onCreate() override;
  void onEnable() override;
  void onDisable() override;

 private:
  std::uint64_t sequence_ = 0;
};

/// Keeps its children inside the screen's safe margins (notches, rounded
/// corners): its rectangle is the parent's minus the insets.
class SafeArea final : public Component {
  SR_COMPONENT(SafeArea, Component)
};

}  // namespace platform
