#pragma once

#include <cstdint>
#include <string>

#include "platform/core/FieldDescription.h"
#include "platform/core/Math.h"

namespace platform {

/// Text of the user interface, drawn in the element's rectangle with an
/// outline so that it reads on every colour of the game.
class UiText final : public Component {
  SR_COMPONENT(UiText, Component)

 public:
  enum class Align : std::int32_t { Left = 0, Center = 1, Right = 2 };

  std::string text;
  Vec4 color{1.0f};
  /// Height of a line, in canvas units.
  float fontSize = 64.0f;
  std::int32_t alignment = static_cast<std::int32_t>(Align::Center);
  /// Outline width as a fraction of the font size; 0 draws none.
  float outline = 0.08f;
  Vec4 outlineColor{0.0f, 0.0f, 0.0f, 1.0f};

  static void describe(TypeBuilder<UiText>& type);

  void setText(std::string value) { text = std::move(value); }
  void setColor(const Vec4& value) noexcept { color = value; }
};

}  // namespace platform
