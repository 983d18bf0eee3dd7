/*
 * Registers the image's colour, fill and pointer-blocking fields under the names used to describe
 * them.
 */
#include "platform/ui/Image.h"

namespace platform {

void Image::describe(TypeBuilder<Image>& type) {
  type.field("color", &Image::color);
  type.field("fillAmount", &Image::fillAmount);
  type.field("fillFrom", &Image::fillFrom);
  type.field("blocksPointer", &Image::blocksPointer);
}

}  // namespace platform
