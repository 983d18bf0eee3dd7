/*
 * Connects a button to its scene: it is listed with the UiSystem while enabled, and a click runs
 * its bound action.
 */
#include "platform/ui/Button.h"

#include "platform/core/Object.h"
#include "platform/core/Trace.h"
#include "platform/ui/UiSystem.h"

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
  // Counted before the action runs, so an action that reads clickCount() already sees this click.
  ++clicks_;
  trace("buttonClicked", {{"button", std::string_view(object().name())}});
  onClick.invoke();
  return true;
}

void Button::onEnable() {
  UiSystem::of(scene()).add(*this);
}

void Button::onDisable() {
  // Cleared so that a button disabled under a finger does not come back looking pressed.
  pressed_ = false;
  UiSystem::of(scene()).remove(*this);
}

}  // namespace platform
