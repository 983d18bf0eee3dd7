/*
 * Turns the laid-out interface elements into one flat list of vertices, in the order the layout
 * gives them. For each element the image's quad goes in first and the text's glyphs after it, so
 * the text lies over its own background. Flat quads and glyphs share the list because a flat quad
 * takes its texture coordinate from the font's solid spot. Each build starts by clearing the
 * caller's list and laying the scene out again.
 */
#include "platform/render/UiDrawList.h"

#include "platform/core/Scene.h"
#include "platform/render/TextQuads.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

namespace platform {

namespace {

// The part of the rectangle that a fill fraction shows, from its fill side.
UiRect filledPart(UiRect rect, const UiImage& image) {
  const float fill = image.fill();
  const Vec2 size = rect.size();
  // Only the edge opposite the fill side moves: a rectangle from x = 100 to 300 filled 0.25 from
  // the right keeps max.x and gets min.x = 300 - 200 * 0.25 = 250. A value outside the enum fills
  // from the left.
  switch (static_cast<UiImage::FillFrom>(image.fillFrom)) {
    case UiImage::FillFrom::Right:
      rect.min.x = rect.max.x - size.x * fill;
      break;
    case UiImage::FillFrom::Bottom:
      rect.max.y = rect.min.y + size.y * fill;
      break;
    case UiImage::FillFrom::Top:
      rect.min.y = rect.max.y - size.y * fill;
      break;
    case UiImage::FillFrom::Left:
    default:
      rect.max.x = rect.min.x + size.x * fill;
      break;
  }
  return rect;
}

}  // namespace

void UiDrawList::build(const Scene& scene, const Screen& screen, const SdfFont* font,
                       std::vector<TextVertex>& out) {
  out.clear();
  layout_.build(scene, screen);
  const Vec2 solid = font != nullptr ? font->solidUv() : Vec2(0.0f);
  for (const UiElement& element : layout_.elements()) {
    const Object& object = *element.object;
    const UiRect rect = UiLayout::screenRect(element);
    if (const auto* image = object.getComponent<UiImage>();
        image != nullptr && image->isLive() && image->fill() > 0.0f) {
      Vec4 color = image->color;
      if (const auto* button = object.getComponent<Button>();
          button != nullptr && button->isLive() && button->pressed()) {
        color *= button->pressedTint;
      }
      const UiRect filled = filledPart(rect, *image);
      // An invisible or empty quad is left out, but the element's text below is still considered.
      if (color.w > 0.0f && filled.max.x > filled.min.x && filled.max.y > filled.min.y) {
        appendFlatQuad(out, solid, Vec3(filled.min, 0.0f), Vec3(filled.max, 0.0f),
                       packColor(color));
      }
    }
    const auto* text = object.getComponent<UiText>();
    if (font == nullptr || text == nullptr || !text->isLive() || text->text.empty() ||
        text->color.w <= 0.0f) {
      continue;
    }
    // Glyph positions are in units of the font size; this takes them to pixels on each axis.
    Vec2 size = text->fontSize * element.pixelsPerUnit * element.scale;
    if (size.x == 0.0f || size.y == 0.0f) {
      continue;
    }
    // Text is only ever made smaller, and on both axes alike to keep its proportions: 250 pixels
    // in a room of 200 scales by 0.8. A rectangle without width leaves the size as it was, which
    // avoids a scale of zero or less.
    if (text->shrinkToFit) {
      const float wide = font->measure(text->text).x * size.x;
      const float room = rect.max.x - rect.min.x;
      if (wide > room && room > 0.0f) {
        size *= room / wide;
      }
    }
    const Text::Align align = textAlign(*text);
    const Vec2 anchor(align == Text::Align::Left    ? rect.min.x
                      : align == Text::Align::Right ? rect.max.x
                                                    : rect.center().x,
                      rect.center().y);
    appendText(*font, *text, glyphs_, out,
               [&](const Vec2& p) { return Vec3(anchor + p * size, 0.0f); });
  }
}

}  // namespace platform
