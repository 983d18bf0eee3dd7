#include "platform/ui/Button.h"

#include "platform/core/Object.h"

namespace platform {

void Button::describe(TypeBuilder<Button>& type) {
  type.field("onClick", &Button::onClick);
  type.field("interactable", &Button::interactable);
  type.field("pressedTint", &Button::pressedTint);
}

bool Button::click() {
  if (!interactable || !isLive()) {
    return false;
  }
  ++clicks_;
  onClick.invoke();
  return true;
}

}  // namespace platform
