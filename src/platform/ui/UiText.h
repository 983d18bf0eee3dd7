#pragma once

#include "platform/ui/Text.h"

namespace platform {

/// Text of the user interface, drawn in its element's rectangle.
class UiText final : public Text {
  SR_COMPONENT(UiText, Text)

 public:
  /// Text wider than its rectangle is drawn smaller until it fits the width,
  /// never larger than `fontSize`: a number that can grow to ten digits
  /// stays whole on the screen.
  bool shrinkToFit = false;

  static void describe(TypeBuilder<UiText>& type);
};

}  // namespace platform
