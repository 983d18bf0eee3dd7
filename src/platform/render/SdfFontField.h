#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "platform/core/Math.h"

namespace platform::sdf_field {

/// A straight piece of a glyph's outline, in pixels of its bitmap (x right,
/// y down, pixel centres at +0.5).
struct Segment {
  Vec2 a{0.0f};
  Vec2 b{0.0f};
};

/// Appends the quadratic curve from `a` through control point `c` to `b` as
/// straight pieces that stray at most `tolerance` pixels from it.
void appendCurve(Vec2 a, Vec2 c, Vec2 b, float tolerance, std::vector<Segment>& out);

/// Buffers that grow to the largest glyph and are kept for the next.
struct Scratch {
  std::vector<float> squaredDistances;
  std::vector<std::pair<float, int>> crossings;  ///< x where a row crosses the outline, direction
};

/// The signed distance field of the closed outline `outline` (its contours
/// in any order, inside by the non-zero rule) over a bitmap of `width` by
/// `height` pixels: each pixel centre gets `edgeValue` plus `perPixel` times
/// its distance to the outline, counted positive inside and negative
/// outside, clamped to 0..255 and cut to a byte, as stb_truetype's
/// stbtt_GetGlyphSDF makes it (within a level of it, from the curves' pieces).
/// Each piece only reaches the pixels the field does not clamp. Rows are
/// written `stride` bytes apart from `out`.
void render(std::span<const Segment> outline, int width, int height, float edgeValue,
            float perPixel, std::uint8_t* out, std::size_t stride, Scratch& scratch);

}  // namespace platform::sdf_field
