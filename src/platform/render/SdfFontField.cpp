// The label font's distance fields, computed from each glyph's outline cut
// into straight pieces: every piece marks the distance of the pixels near it
// (those the field does not clamp), and one pass a row finds which pixels lie
// inside. Several times quicker than measuring every pixel against every
// curve, which matters in a browser, where the font is baked at every start.

#include "platform/render/SdfFontField.h"

#include <algorithm>
#include <cmath>

namespace platform::sdf_field {

void appendCurve(Vec2 a, Vec2 c, Vec2 b, float tolerance, std::vector<Segment>& out) {
  // A quadratic strays from its chord by a quarter of |a - 2c + b|, and k
  // pieces cut that by k squared.
  const float stray = 0.25f * glm::length(a - 2.0f * c + b);
  constexpr int kMostPieces = 64;
  const int pieces =
      std::clamp(static_cast<int>(std::ceil(std::sqrt(stray / tolerance))), 1, kMostPieces);
  Vec2 from = a;
  for (int i = 1; i <= pieces; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(pieces);
    const float u = 1.0f - t;
    const Vec2 to = i == pieces ? b : u * u * a + 2.0f * u * t * c + t * t * b;
    out.push_back({from, to});
    from = to;
  }
}

void render(std::span<const Segment> outline, int width, int height, float edgeValue,
            float perPixel, std::uint8_t* out, std::size_t stride, Scratch& scratch) {
  if (width <= 0 || height <= 0) {
    return;
  }
  // Beyond this many pixels from the outline the value is clamped either way.
  const float reach = std::max(edgeValue, 255.0f - edgeValue) / perPixel;
  const auto w = static_cast<std::size_t>(width);
  std::vector<float>& squared = scratch.squaredDistances;
  squared.assign(w * static_cast<std::size_t>(height), reach * reach);
  for (const Segment& s : outline) {
    const Vec2 along = s.b - s.a;
    const float length2 = glm::dot(along, along);
    const float inverse = length2 > 0.0f ? 1.0f / length2 : 0.0f;
    const int x0 = std::max(0, static_cast<int>(std::floor(std::min(s.a.x, s.b.x) - reach)));
    const int x1 = std::min(width - 1, static_cast<int>(std::ceil(std::max(s.a.x, s.b.x) + reach)));
    const int y0 = std::max(0, static_cast<int>(std::floor(std::min(s.a.y, s.b.y) - reach)));
    const int y1 =
        std::min(height - 1, static_cast<int>(std::ceil(std::max(s.a.y, s.b.y) + reach)));
    for (int y = y0; y <= y1; ++y) {
      const float dy = static_cast<float>(y) + 0.5f - s.a.y;
      float* row = squared.data() + static_cast<std::size_t>(y) * w;
      for (int x = x0; x <= x1; ++x) {
        const float dx = static_cast<float>(x) + 0.5f - s.a.x;
        // The nearest point of the piece, and the pixel's distance to it.
        const float t = std::clamp((dx * along.x + dy * along.y) * inverse, 0.0f, 1.0f);
        const float ex = dx - t * along.x;
        const float ey = dy - t * along.y;
        row[x] = std::min(row[x], ex * ex + ey * ey);
      }
    }
  }

  std::vector<std::pair<float, int>>& crossings = scratch.crossings;
  for (int y = 0; y < height; ++y) {
    // Where the row's centre line crosses the outline, each crossing +1 or -1
    // by the piece's direction; a piece holds its top end and not its bottom,
    // so a crossing through a corner is counted once.
    const float centre = static_cast<float>(y) + 0.5f;
    crossings.clear();
    for (const Segment& s : outline) {
      if (s.a.y == s.b.y) {
        continue;
      }
      const bool down = s.b.y > s.a.y;
      const float top = down ? s.a.y : s.b.y;
      const float bottom = down ? s.b.y : s.a.y;
      if (centre < top || centre >= bottom) {
        continue;
      }
      const float x = s.a.x + (centre - s.a.y) * (s.b.x - s.a.x) / (s.b.y - s.a.y);
      crossings.emplace_back(x, down ? 1 : -1);
    }
    std::sort(crossings.begin(), crossings.end());
    std::size_t next = 0;
    int winding = 0;
    const float* distances = squared.data() + static_cast<std::size_t>(y) * w;
    std::uint8_t* row = out + static_cast<std::size_t>(y) * stride;
    for (int x = 0; x < width; ++x) {
      const float middle = static_cast<float>(x) + 0.5f;
      while (next < crossings.size() && crossings[next].first < middle) {
        winding += crossings[next++].second;
      }
      const float distance = std::sqrt(distances[x]);
      const float value = edgeValue + perPixel * (winding != 0 ? distance : -distance);
      row[x] = static_cast<std::uint8_t>(std::clamp(value, 0.0f, 255.0f));
    }
  }
}

}  // namespace platform::sdf_field
