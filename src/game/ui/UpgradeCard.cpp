#include "game/ui/UpgradeCard.h"

#include "game/common/LabelText.h"

namespace game {

namespace {

/// The grey of a colour by its brightness to the eye, fully opaque.
platform::Vec4 greyOf(const platform::Vec4& colour) noexcept {
  const float g = 0.299f * colour.x + 0.587f * colour.y + 0.114f * colour.z;
  return {g, g, g, 1.0f};
}

}  // namespace

void UpgradeCard::show(std::int32_t level, std::int32_t price) const {
  showNumber(levelText, level);
  // The level after the highest is shown as it is: 64 bits hold it.
  showNumber(nextLevelText, static_cast<std::int64_t>(level) + 1);
  showNumber(priceText, price);
}

void UpgradeCard::greyOut() const {
  for (const auto& image : images) {
    if (platform::UiImage* picture = image.get()) {
      picture->color = greyOf(picture->color);
    }
  }
  // The next level and the arrow take the grey of the level label's colour.
  if (platform::Text* level = levelText.get()) {
    const platform::Vec4 grey = greyOf(level->color);
    level->setColor(grey);
    for (const Label* other : {&nextLevelText, &arrowText}) {
      if (platform::Text* text = other->get()) {
        text->setColor(grey);
      }
    }
  }
  if (platform::Button* buy = button.get()) {
    buy->interactable = false;
  }
}

}  // namespace game
