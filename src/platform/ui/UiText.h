#pragma once

#include "platform/ui/Text.h"

namespace platform {

/// Text of the user interface, drawn in its element's rectangle.
class UiText final : public Text {
  SR_COMPONENT(UiText, Text)
};

}  // namespace platform
