/*
 * Turns the pointer's presses into button clicks and keeps the lists of a scene's live canvases,
 * buttons and label ceilings. A press and its release each lay out the scene afresh before looking
 * for the button under the pointer, and the pressed button is remembered in between. The lists
 * hold bare pointers, so whatever is added must be removed before it is destroyed.
 */
#include "platform/ui/UiSystem.h"

#include <algorithm>

#include "platform/core/Assert.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "platform/ui/WorldLabelCeiling.h"

namespace platform {

UiSystem& UiSystem::of(Scene& scene) {
  if (auto* existing = scene.system<UiSystem>()) {
    return *existing;
  }
  return scene.addSystem<UiSystem>(scene);
}

void UiSystem::processPointer(const Pointer& pointer, const Screen& screen) {
  if (pointer.wentDown()) {
    layout_.build(scene_, screen);
    Button* button = layout_.buttonAt(pointer.position());
    if (button != nullptr && button->interactable) {
      pressed_ = button;
      button->setPressed(true);
    }
  }
  // Tested apart from the press, so a tap that goes down and up within one frame still clicks.
  if (pointer.wentUp()) {
    if (Button* button = pressed_.get()) {
      button->setPressed(false);
      // Elements may have moved since the press, so the release is judged against a fresh layout.
      layout_.build(scene_, screen);
      // Lifting the finger off the button cancels the click.
      if (layout_.buttonAt(pointer.position()) == button) {
        button->click();
      }
    }
    pressed_ = nullptr;
  }
}

// Calls click directly, with no layout or hit test, so a button covered by another is reached too.
bool UiSystem::pressByName(std::string_view name) {
  for (Button* button : buttons_) {
    if (button->object().name() == name) {
      button->click();
      return true;
    }
  }
  return false;
}

const UiSystem* UiSystem::find(const Scene& scene) noexcept {
  return scene.system<UiSystem>();
}

void UiSystem::add(Canvas& canvas) {
  // Finds the first canvas made later: with 1 and 3 listed, 2 goes between them.
  const auto at = std::find_if(canvases_.begin(), canvases_.end(), [&](const Canvas* other) {
    return other->sequence() > canvas.sequence();
  });
  canvases_.insert(at, &canvas);
}

void UiSystem::remove(Canvas& canvas) {
  const auto it = std::find(canvases_.begin(), canvases_.end(), &canvas);
  if (it != canvases_.end()) {
    canvases_.erase(it);
  }
}

void UiSystem::add(Button& button) {
  SR_ASSERT(button.uiSlot_ == 0, "listed twice");
  buttons_.push_back(&button);
  // The slot is the index plus one, which leaves 0 to mean unlisted.
  button.uiSlot_ = static_cast<std::uint32_t>(buttons_.size());
}

void UiSystem::remove(Button& button) {
  if (button.uiSlot_ == 0) {
    return;
  }
  const std::size_t index = button.uiSlot_ - 1;
  // The last button fills the gap and takes over the slot, so removal needs no search: removing
  // slot 1 of 3 moves the third button to index 0.
  if (index + 1 != buttons_.size()) {
    buttons_[index] = buttons_.back();
    buttons_[index]->uiSlot_ = button.uiSlot_;
  }
  buttons_.pop_back();
  button.uiSlot_ = 0;
}

void UiSystem::add(WorldLabelCeiling& ceiling) {
  labelCeilings_.push_back(&ceiling);
}

void UiSystem::remove(WorldLabelCeiling& ceiling) {
  const auto it = std::find(labelCeilings_.begin(), labelCeilings_.end(), &ceiling);
  if (it != labelCeilings_.end()) {
    labelCeilings_.erase(it);
  }
}

void registerUiComponents() {
  ComponentRegistry& registry = ComponentRegistry::global();
  registry.add<RectTransform>();
  registry.add<Canvas>();
  registry.add<SafeArea>();
  registry.add<UiImage>();
  registry.add<Button>();
  registry.add<UiText>();
  registry.add<WorldLabelCeiling>();
}

}  // namespace platform
