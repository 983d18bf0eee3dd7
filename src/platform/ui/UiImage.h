#pragma once

#include <algorithm>
#include <cstdint>

#include "platform/core/FieldDescription.h"
#include "platform/core/Math.h"

namespace platform {

/// A flat coloured rectangle of the user interface, filled in part when its
/// fill fraction is below 1 (a progress bar, a timer).
class UiImage final : public Component {
  SR_COMPONENT(UiImage, Component)

 public:
  /// Where the filled part starts.
  enum class FillFrom : std::int32_t { Left = 0, Right = 1, Bottom = 2, Top = 3 };

  Vec4 color{1.0f};
  /// Fraction shown, 0 to 1; values outside are drawn as the nearest end.
  float fillAmount = 1.0f;
  std::int32_t fillFrom = static_cast<std::int32_t>(FillFrom::Left);
  /// Whether a press on it is stopped here (and not passed to what lies below).
  bool blocksPointer = true;

  static void describe(TypeBuilder<UiImage>& type);

  [[nodiscard]] float fill() const noexcept {
    return fillAmount > 0.0f ? std::min(fillAmount, 1.0f) : 0.0f;  // NaN draws empty
  }
  void setFillAmount(float amount) noexcept { fillAmount = amount; }
};

}  // namespace platform
