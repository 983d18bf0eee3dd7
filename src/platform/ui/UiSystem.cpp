#include "platform/ui/UiSystem.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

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
  if (pointer.wentUp()) {
    if (Button* button = pressed_.get()) {
      button->setPressed(false);
      layout_.build(scene_, screen);
      // Lifting the finger off the button cancels the click.
      if (layout_.buttonAt(pointer.position()) == button) {
        button->click();
      }
    }
    pressed_ = nullptr;
  }
}

namespace {

Button* liveButtonNamed(Object& object, std::string_view name) {
  if (!object.activeInHierarchy()) {
    return nullptr;
  }
  if (object.name() == name) {
    if (auto* button = object.getComponent<Button>(); button != nullptr && button->isLive()) {
      return button;
    }
  }
  for (Object* child : object.children()) {
    if (Button* found = liveButtonNamed(*child, name)) {
      return found;
    }
  }
  return nullptr;
}

}  // namespace

bool UiSystem::pressByName(std::string_view name) {
  for (Object* root : scene_.roots()) {
    if (Button* button = liveButtonNamed(*root, name)) {
      button->click();
      return true;
    }
  }
  return false;
}

void registerUiComponents() {
  ComponentRegistry& registry = ComponentRegistry::global();
  registry.add<RectTransform>();
  registry.add<Canvas>();
  registry.add<SafeArea>();
  registry.add<UiImage>();
  registry.add<Button>();
  registry.add<UiText>();
}

}  // namespace platform
