/*
 * Describes the fade field and keeps the element in its scene's UI system just while it is
 * enabled.
 */
#include "platform/ui/WorldLabelCeiling.h"

#include "platform/ui/UiSystem.h"

namespace platform {

void WorldLabelCeiling::describe(TypeBuilder<WorldLabelCeiling>& type) {
  type.field("fade", &WorldLabelCeiling::fade);
}

void WorldLabelCeiling::onEnable() {
  UiSystem::of(scene()).add(*this);
}

void WorldLabelCeiling::onDisable() {
  UiSystem::of(scene()).remove(*this);
}

}  // namespace platform
