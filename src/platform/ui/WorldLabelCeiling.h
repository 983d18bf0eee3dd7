#pragma once

#include <cstdint>

#include "platform/core/FieldDescription.h"

namespace platform {

/// An interface element that world labels stay under. While it is laid out,
/// a world label (a TextLabel) whose top stands on screen above the element's
/// bottom edge is left out of the frame, and one whose top is less than
/// `fade` below the edge is drawn that much fainter: the numbers of the far
/// track come into view under the interface instead of among its own words,
/// and nothing is drawn behind the interface to hide the world. With several,
/// the lowest edge holds.
class WorldLabelCeiling final : public Component {
  SR_COMPONENT(WorldLabelCeiling, Component)

 public:
  /// Canvas units below the edge over which a label comes to full strength.
  float fade = 40.0f;

  static void describe(TypeBuilder<WorldLabelCeiling>& type);

 protected:
  void onEnable() override;
  void onDisable() override;
};

}  // namespace platform
