#pragma once

#include <cstdint>
#include <string_view>

namespace platform {

/// How a tween's progress maps to its value. Each family has an "in" form that
/// starts slow, an "out" form that ends slow, and an "in-out" form that does both.
/// Back overshoots a little; elastic rings around the end; bounce lands like a ball.
enum class Ease : std::uint8_t {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,  ///< the default of every tween
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};

inline constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;
inline constexpr Ease kDefaultEase = Ease::OutQuad;

/// The eased value of progress `t` in [0, 1]: 0 at 0 and exactly 1 at 1.
/// Progress outside [0, 1] is clamped.
[[nodiscard]] float evaluateEase(Ease ease, float t) noexcept;

/// The ease's name as written in code ("OutQuad"), for messages and traces.
[[nodiscard]] std::string_view easeName(Ease ease) noexcept;

}  // namespace platform
