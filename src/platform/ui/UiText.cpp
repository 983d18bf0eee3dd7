/*
 * Describes the one field that UiText adds to Text.
 */
#include "platform/ui/UiText.h"

namespace platform {

void UiText::describe(TypeBuilder<UiText>& type) {
  type.field("shrinkToFit", &UiText::shrinkToFit);
}

}  // namespace platform
