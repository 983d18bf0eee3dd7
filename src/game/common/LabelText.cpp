/*
 * Each writer resolves the label once, tests that pointer and only then writes; showNumber formats
 * its digits after the test.
 */
#include "game/common/LabelText.h"

namespace game {

void showText(const platform::Ref<platform::Text>& label, std::string text) {
  if (platform::Text* target = label.get()) {
    target->setText(std::move(text));
  }
}

void showNumber(const platform::Ref<platform::Text>& label, std::int64_t value) {
  if (platform::Text* target = label.get()) {
    target->setText(std::to_string(value));
  }
}

}  // namespace game
