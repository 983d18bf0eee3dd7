/*
 * Registers the fields that text labels share, so that both kinds of label are described by the
 * same names.
 */
#include "platform/ui/Text.h"

namespace platform {

void Text::describe(TypeBuilder<Text>& type) {
  type.field("text", &Text::text);
  type.field("color", &Text::color);
  type.field("fontSize", &Text::fontSize);
  type.field("alignment", &Text::alignment);
  type.field("outline", &Text::outline);
  type.field("outlineColor", &Text::outlineColor);
}

}  // namespace platform
