/*
 * Adds the label to its scene's RenderWorld when enabled and removes it when disabled.
 */
#include "platform/render/TextLabel.h"

#include "platform/core/Scene.h"
#include "platform/render/RenderWorld.h"

namespace platform {

void TextLabel::onEnable() {
  RenderWorld::of(scene()).add(*this);
}

void TextLabel::onDisable() {
  RenderWorld::of(scene()).remove(*this);
}

}  // namespace platform
