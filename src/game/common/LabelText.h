#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

namespace game {

/// Writes `text` into a label, in the world or on the interface; a label that
/// is not set, or gone, is left alone.
void showText(const platform::Ref<platform::Text>& label, std::string text);

/// Writes a whole number in plain decimals ("-14", "2048") into a label. Short
/// numbers stay inside the string's own buffer: no allocation.
void showNumber(const platform::Ref<platform::Text>& label, std::int64_t value);

}  // namespace game
