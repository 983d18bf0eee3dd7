#pragma once

#include <string>

#include "platform/core/Math.h"

namespace platform {
class Scene;
}

namespace app {

/// The colours of the showcase's HUD bar and bottom panel, opaque, which
/// screenshots look for where the anchors put them.
inline constexpr platform::Vec4 kShowcaseBarColor{0.106f, 0.165f, 0.306f, 1.0f};
inline constexpr platform::Vec4 kShowcasePanelColor{0.157f, 0.227f, 0.451f, 1.0f};

/// Every renderer, effect, label and widget of the platform at work on a
/// stretch of track (assets/scenes/showcase.json holds the same scene): meshes
/// in several materials (one see-through), shadows and fog, a squad of shooter
/// figures running and one standing, bullets with trails, a particle burst
/// every moment, a hex block that keeps breaking into pieces, numbers standing
/// on the blocks and the gate; over it a HUD bar, a bar filled to one half, a
/// number in each colour of the game, and a panel whose button counts its
/// presses on the panel's title. False, with the reason in `error`, when it
/// cannot be built.
bool buildShowcase(platform::Scene& scene, std::string& error);

/// Makes the showcase's own behaviours known to scene data.
void registerShowcaseComponents();

}  // namespace app
