#include "platform/ui/UiText.h"

namespace platform {

void UiText::describe(TypeBuilder<UiText>& type) {
  type.field("text", &UiText::text);
  type.field("color", &UiText::color);
  type.field("fontSize", &UiText::fontSize);
  type.field("alignment", &UiText::alignment);
  type.field("outline", &UiText::outline);
  type.field("outlineColor", &UiText::outlineColor);
}

}  // namespace platform
