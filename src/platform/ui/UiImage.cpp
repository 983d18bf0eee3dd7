/*
 * Registers the fields of a user-interface image by name; fillAmount is exposed raw, since fill()
 * does the clamping.
 */
#include "platform/ui/UiImage.h"

namespace platform {

void UiImage::describe(TypeBuilder<UiImage>& type) {
  type.field("color", &UiImage::color);
  type.field("fillAmount", &UiImage::fillAmount);
  type.field("fillFrom", &UiImage::fillFrom);
  type.field("blocksPointer", &UiImage::blocksPointer);
}

}  // namespace platform
