#pragma once

namespace platform {

/// Game time is summed from frame times, so "0.1 s later" may miss by rounding;
/// a wait, delayed call or tween this close to its end counts as done.
inline constexpr double kTimedSlackSeconds = 1e-6;

}  // namespace platform
