#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"

namespace game {

/// One card of the upgrade shop, as the scene lays it out: the level it is
/// at, the next level with an arrow between the two, the price, its pictures
/// and its buy button. The shop keeps the parts in its scene fields; this view
/// of them lets every card be shown and greyed out the same way.
struct UpgradeCard {
  using Label = platform::Ref<platform::Text>;
  using Images = std::vector<platform::Ref<platform::UiImage>>;

  const Label& levelText;
  const Label& nextLevelText;
  const Label& priceText;
  const Label& arrowText;
  const Images& images;
  const platform::Ref<platform::Button>& button;

  /// The level, the level after it and the price, as plain decimal numbers.
  /// The arrow's text belongs to the scene.
  void show(std::int32_t level, std::int32_t price) const;

  /// Pictures and level labels take the grey of their colour, the price keeps
  /// its own, and the button stops taking clicks. Nothing undoes it until the
  /// scene loads again.
  void greyOut() const;
};

}  // namespace game
