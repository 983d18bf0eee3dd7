#pragma once

#include <cstdint>

#include "platform/ui/Text.h"

namespace platform {

/// Text standing in the world, such as the number above a block: drawn in the
/// plane of its object's x (right) and y (up) axes, readable when looked at
/// along the object's forward axis (+z), the way the game's camera looks; from
/// behind it shows mirrored. The object's origin is the anchor: the text is
/// centred on it vertically, and starts at it, is centred on it or ends at it
/// as `alignment` says. `fontSize` is a line's height in world units, scaled
/// with the object. Labels draw over the meshes they stand on, blended, and
/// fade into the fog like them.
class TextLabel final : public Text {
  SR_COMPONENT(TextLabel, Text)

 public:
  TextLabel() { fontSize = 1.0f; }

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  friend class RenderWorld;
  std::uint32_t renderSlot_ = 0;
};

}  // namespace platform
