#pragma once

#include <cstdint>
#include <string>

#include "platform/core/FieldDescription.h"
#include "platform/core/Math.h"

namespace platform {

/// What every text label has, in the world (TextLabel) or on the user
/// interface (UiText): the text, its colour and how it is set. Game code that
/// only writes text and colour holds a Ref<Text> and takes either kind.
class Text : public Component {
  SR_COMPONENT(Text, Component)

 public:
  enum class Align : std::int32_t { Left = 0, Center = 1, Right = 2 };

  std::string text;
  Vec4 color{1.0f};
  /// Height of a line: canvas units on the user interface, world units in the world.
  float fontSize = 64.0f;
  std::int32_t alignment = static_cast<std::int32_t>(Align::Center);
  /// Outline width as a fraction of the font size; 0 draws none. The outline
  /// keeps numbers readable on every colour of the game.
  float outline = 0.08f;
  Vec4 outlineColor{0.0f, 0.0f, 0.0f, 1.0f};

  static void describe(TypeBuilder<Text>& type);

  void setText(std::string value) { text = std::move(value); }
  void setColor(const Vec4& value) noexcept { color = value; }

 protected:
  Text() = default;
};

}  // namespace platform
