#pragma once

#include <vector>

#include "platform/input/Screen.h"
#include "platform/render/FrameData.h"
#include "platform/render/SdfFont.h"
#include "platform/ui/UiLayout.h"

namespace platform {

class Scene;

/// The quads that draw a scene's user interface: every active canvas laid out
/// on the screen (UiLayout), each element in drawing order, parents under
/// their children. An element's UiImage is a flat quad in its colour, cut to
/// its fill fraction from its fill side, and tinted with its button's
/// pressedTint while the button is pressed; its UiText is laid out in its
/// rectangle, centred vertically and aligned as it says, scaled with the
/// element. Nothing is allocated once the lists have grown.
class UiDrawList {
 public:
  /// Replaces `out` with the quads, in screen pixels from the bottom left.
  /// Without a font, texts are left out.
  void build(const Scene& scene, const Screen& screen, const SdfFont* font,
             std::vector<TextVertex>& out);

  /// The layout of the last build.
  [[nodiscard]] const UiLayout& layout() const noexcept { return layout_; }

 private:
  UiLayout layout_;
  std::vector<GlyphQuad> glyphs_;
};

}  // namespace platform
