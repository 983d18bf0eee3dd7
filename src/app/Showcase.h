#pragma once

namespace app {

/// Makes the behaviours of the showcase scene (assets/scenes/showcase.json)
/// known to scene data. The scene puts every renderer, effect, label and
/// widget of the platform at work on a stretch of track: meshes in several
/// materials (one see-through), shadows and fog, a squad of shooter figures
/// running and one standing, bullets with trails, a particle burst every
/// moment, a hex block that keeps breaking into pieces, numbers standing on
/// the blocks and the gate; over it a HUD bar, a bar filled to one half, a
/// number in each colour of the game, and a panel whose button counts its
/// presses on the panel's title.
void registerShowcaseComponents();

}  // namespace app
