#pragma once

#include <algorithm>
#include <vector>

#include "platform/render/ColorPack.h"
#include "platform/render/FrameData.h"
#include "platform/render/SdfFont.h"
#include "platform/ui/Text.h"

// Turning labels and flat rectangles into the quads of FrameData::labels and
// FrameData::ui, for the frame builder.

namespace platform {

/// A label's alignment; values that name none centre the text.
[[nodiscard]] inline Text::Align textAlign(const Text& text) noexcept {
  switch (text.alignment) {
    case static_cast<std::int32_t>(Text::Align::Left):
      return Text::Align::Left;
    case static_cast<std::int32_t>(Text::Align::Right):
      return Text::Align::Right;
    default:
      return Text::Align::Center;
  }
}

/// Appends a flat quad from `min` to `max` in one colour; `uv` is the font's solidUv().
inline void appendFlatQuad(std::vector<TextVertex>& out, const Vec2& uv, const Vec3& min,
                           const Vec3& max, std::uint32_t color) {
  out.push_back({min, uv, color, color, 0.5f});
  out.push_back({{max.x, min.y, min.z}, uv, color, color, 0.5f});
  out.push_back({max, uv, color, color, 0.5f});
  out.push_back({{min.x, max.y, max.z}, uv, color, color, 0.5f});
}

/// Appends the quads of a label's text, laid out by the font in units of the
/// font size about the label's anchor; `place` turns a point in those units
/// into a vertex position. `strength` scales the text's opacity, its outline's
/// with it. `scratch` keeps the glyphs between calls so that steady frames do
/// not allocate.
template <class Place>
void appendText(const SdfFont& font, const Text& text, std::vector<GlyphQuad>& scratch,
                std::vector<TextVertex>& out, Place&& place, float strength = 1.0f) {
  scratch.clear();
  font.layout(text.text, textAlign(text), scratch);
  Vec4 fill = text.color;
  fill.w *= strength;
  const std::uint32_t color = packColor(fill);
  Vec4 outline = text.outlineColor;
  outline.w *= fill.w;  // a fading label fades with its outline
  const float width = std::clamp(text.outline, 0.0f, SdfFont::kMaxOutline);
  const std::uint32_t outlineColor = width > 0.0f ? packColor(outline) : color;
  const float edge = 0.5f - width * font.distancePerUnit();
  for (const GlyphQuad& q : scratch) {
    out.push_back({place(q.min), q.uvMin, color, outlineColor, edge});
    out.push_back(
        {place(Vec2(q.max.x, q.min.y)), Vec2(q.uvMax.x, q.uvMin.y), color, outlineColor, edge});
    out.push_back({place(q.max), q.uvMax, color, outlineColor, edge});
    out.push_back(
        {place(Vec2(q.min.x, q.max.y)), Vec2(q.uvMin.x, q.uvMax.y), color, outlineColor, edge});
  }
}

}  // namespace platform
