#include "platform/render/SdfFont.h"

#include <algorithm>
#include <array>
#include <system_error>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

#include "platform/render/SdfFontCache.h"
#include "platform/render/Utf8.h"

namespace platform {

namespace {

constexpr char32_t kFirstAscii = 0x20;
constexpr char32_t kLastAscii = 0x7e;
// Beyond ASCII, what the game writes: the multiply and divide gates...
constexpr std::array<char32_t, 2> kExtraCharacters = {0xd7, 0xf7};
// ...and symbols for the HUD, taken when the font has them: a gem, a star, a
// heart, a bullet, an ellipsis, a play arrow, a true minus, and for the
// settings and the first level's hint: a gear, a tick, a cross, a pointing hand.
constexpr std::array<char32_t, 11> kSymbols = {0x25c6, 0x2605, 0x2665, 0x2022, 0x2026, 0x25b6,
                                               0x2212, 0x2699, 0x2714, 0x2718, 0x261d};
constexpr int kAtlasWidth = 512;
constexpr int kSolidSize = 4;  // a block of texels wholly inside, for flat quads
constexpr int kGap = 1;

const char* const kLabelFontName = "DejaVuSans-Bold.ttf";
const std::array<const char*, 4> kSystemFontDirs = {
    "/usr/share/fonts/truetype/dejavu",  // Debian and Ubuntu: fonts-dejavu-core
    "/usr/share/fonts/TTF",
    "/usr/share/fonts/dejavu",
    "/usr/local/share/fonts",
};

struct Baked {
  std::vector<std::uint8_t> pixels;
  int width = 0;
  int height = 0;
  int x = 0;  // place in the atlas
  int y = 0;
};

}  // namespace

SdfFont::~SdfFont() = default;

std::filesystem::path SdfFont::findLabelFont(const std::filesystem::path& fontsDir) {
  std::error_code ignored;
  if (!fontsDir.empty() && std::filesystem::is_regular_file(fontsDir / kLabelFontName, ignored)) {
    return fontsDir / kLabelFontName;
  }
  for (const char* dir : kSystemFontDirs) {
    const std::filesystem::path candidate = std::filesystem::path(dir) / kLabelFontName;
    if (std::filesystem::is_regular_file(candidate, ignored)) {
      return candidate;
    }
  }
  return {};
}

std::string SdfFont::missingLabelFontMessage(const std::filesystem::path& fontsDir) {
  std::string message =
      std::string("the label font ") + kLabelFontName + " is not in " + (fontsDir / "").string();
  for (const char* dir : kSystemFontDirs) {
    message += std::string(", ") + dir + "/";
  }
  return message + "; install the package fonts-dejavu-core, or copy the font into " +
         (fontsDir / "").string();
}

std::unique_ptr<SdfFont> SdfFont::load(const std::filesystem::path& path, std::string& error) {
  std::vector<unsigned char> file;
  if (!sdf_cache::readFontFile(path, file)) {
    error = "cannot read the label font " + path.string();
    return nullptr;
  }
  return bake(file, path, error);
}

std::unique_ptr<SdfFont> SdfFont::bake(const std::vector<unsigned char>& file,
                                       const std::filesystem::path& path, std::string& error) {
  stbtt_fontinfo info;
  const int offset = stbtt_GetFontOffsetForIndex(file.data(), 0);
  if (offset < 0 || stbtt_InitFont(&info, file.data(), offset) == 0) {
    error = "the label font " + path.string() + " is not a TrueType font";
    return nullptr;
  }

  std::unique_ptr<SdfFont> font(new SdfFont());
  const float scale = stbtt_ScaleForPixelHeight(&info, static_cast<float>(kPixelHeight));
  const float toUnits = scale / static_cast<float>(kPixelHeight);
  int ascent = 0;
  int descent = 0;
  int lineGap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
  font->ascent_ = static_cast<float>(ascent) * toUnits;
  font->lineHeight_ = static_cast<float>(ascent - descent + lineGap) * toUnits;

  std::vector<char32_t> codepoints;
  for (char32_t c = kFirstAscii; c <= kLastAscii; ++c) {
    codepoints.push_back(c);
  }
  codepoints.insert(codepoints.end(), kExtraCharacters.begin(), kExtraCharacters.end());
  for (const char32_t c : kSymbols) {
    if (stbtt_FindGlyphIndex(&info, static_cast<int>(c)) != 0) {
      codepoints.push_back(c);
    }
  }

  std::vector<int> fontGlyphs;
  std::vector<Baked> baked;
  for (const char32_t c : codepoints) {
    const int g = stbtt_FindGlyphIndex(&info, static_cast<int>(c));
    if (g == 0 && c != ' ') {
      error = "the label font " + path.string() + " has no glyph for the character U+" +
              std::to_string(static_cast<unsigned>(c));
      return nullptr;
    }
    Glyph glyph;
    glyph.codepoint = c;
    int advance = 0;
    int bearing = 0;
    stbtt_GetGlyphHMetrics(&info, g, &advance, &bearing);
    glyph.advance = static_cast<float>(advance) * toUnits;
    Baked bitmap;
    int xoff = 0;
    int yoff = 0;
    unsigned char* sdf = stbtt_GetGlyphSDF(&info, scale, g, kSpread, 128, kDistanceScale,
                                           &bitmap.width, &bitmap.height, &xoff, &yoff);
    if (sdf != nullptr) {
      bitmap.pixels.assign(sdf, sdf + static_cast<std::ptrdiff_t>(bitmap.width) * bitmap.height);
      stbtt_FreeSDF(sdf, nullptr);
      glyph.visible = true;
      // The bitmap's top left is at (xoff, yoff) from the pen, y down.
      glyph.quad.min = Vec2(static_cast<float>(xoff), -static_cast<float>(yoff + bitmap.height)) /
                       static_cast<float>(kPixelHeight);
      glyph.quad.max = Vec2(static_cast<float>(xoff + bitmap.width), -static_cast<float>(yoff)) /
                       static_cast<float>(kPixelHeight);
    }
    font->glyphs_.push_back(glyph);
    fontGlyphs.push_back(g);
    baked.push_back(std::move(bitmap));
  }

  // Shelves from the top left: the solid block first, then the glyphs in order.
  int x = kSolidSize + kGap;
  int y = 0;
  int shelf = kSolidSize;
  for (Baked& b : baked) {
    if (b.pixels.empty()) {
      continue;
    }
    if (x + b.width > kAtlasWidth) {
      x = 0;
      y += shelf + kGap;
      shelf = 0;
    }
    b.x = x;
    b.y = y;
    x += b.width + kGap;
    shelf = std::max(shelf, b.height);
  }
  font->atlasWidth_ = kAtlasWidth;
  font->atlasHeight_ = (y + shelf + 3) / 4 * 4;
  font->atlas_.assign(
      static_cast<std::size_t>(font->atlasWidth_) * static_cast<std::size_t>(font->atlasHeight_),
      0);
  const auto at = [&](int column, int row) -> std::uint8_t& {
    return font->atlas_[static_cast<std::size_t>(row) * static_cast<std::size_t>(kAtlasWidth) +
                        static_cast<std::size_t>(column)];
  };
  for (int row = 0; row < kSolidSize; ++row) {
    for (int column = 0; column < kSolidSize; ++column) {
      at(column, row) = 255;
    }
  }
  const Vec2 atlasSize(static_cast<float>(font->atlasWidth_),
                       static_cast<float>(font->atlasHeight_));
  font->solidUv_ = Vec2(static_cast<float>(kSolidSize) * 0.5f) / atlasSize;
  for (std::size_t i = 0; i < baked.size(); ++i) {
    const Baked& b = baked[i];
    if (b.pixels.empty()) {
      continue;
    }
    for (int row = 0; row < b.height; ++row) {
      std::copy_n(b.pixels.begin() + static_cast<std::ptrdiff_t>(row) * b.width, b.width,
                  &at(b.x, b.y + row));
    }
    // Rows run from the top, so the quad's bottom shows the bitmap's last row.
    GlyphQuad& quad = font->glyphs_[i].quad;
    quad.uvMin = Vec2(static_cast<float>(b.x), static_cast<float>(b.y + b.height)) / atlasSize;
    quad.uvMax = Vec2(static_cast<float>(b.x + b.width), static_cast<float>(b.y)) / atlasSize;
  }

  const std::size_t n = font->glyphs_.size();
  font->kerning_.assign(n * n, 0.0f);
  if (info.kern != 0 || info.gpos != 0) {
    for (std::size_t a = 0; a < n; ++a) {
      for (std::size_t b = 0; b < n; ++b) {
        font->kerning_[a * n + b] =
            static_cast<float>(stbtt_GetGlyphKernAdvance(&info, fontGlyphs[a], fontGlyphs[b])) *
            toUnits;
      }
    }
  }
  font->fallback_ = font->glyphIndex('?');
  error.clear();
  return font;
}

std::size_t SdfFont::glyphIndex(char32_t codepoint) const noexcept {
  if (codepoint >= kFirstAscii && codepoint <= kLastAscii) {
    return codepoint - kFirstAscii;
  }
  for (std::size_t i = kLastAscii - kFirstAscii + 1; i < glyphs_.size(); ++i) {
    if (glyphs_[i].codepoint == codepoint) {
      return i;
    }
  }
  return fallback_;
}

bool SdfFont::hasGlyph(char32_t codepoint) const noexcept {
  return glyphs_[glyphIndex(codepoint)].codepoint == codepoint;
}

float SdfFont::lineWidth(std::string_view line) const noexcept {
  const std::size_t n = glyphs_.size();
  float width = 0.0f;
  std::size_t previous = n;
  for (std::size_t at = 0; at < line.size();) {
    const char32_t c = nextCodepoint(line, at);
    if (c < kFirstAscii) {
      continue;  // control characters take no room
    }
    const std::size_t index = glyphIndex(c);
    if (previous != n) {
      width += kerning_[previous * n + index];
    }
    width += glyphs_[index].advance;
    previous = index;
  }
  return width;
}

Vec2 SdfFont::measure(std::string_view text) const noexcept {
  float width = 0.0f;
  std::size_t lines = 1;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    width = std::max(width, lineWidth(text.substr(start, end - start)));
    if (end == text.size()) {
      break;
    }
    ++lines;
    start = end + 1;
  }
  return {width, static_cast<float>(lines - 1) * lineHeight_ + 1.0f};
}

Vec2 SdfFont::layout(std::string_view text, Text::Align align, std::vector<GlyphQuad>& out) const {
  const Vec2 size = measure(text);
  const std::size_t n = glyphs_.size();
  float baseline = size.y * 0.5f - ascent_;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    const std::string_view line = text.substr(start, end - start);
    const float width = lineWidth(line);
    float x = align == Text::Align::Left    ? 0.0f
              : align == Text::Align::Right ? -width
                                            : -width * 0.5f;
    std::size_t previous = n;
    for (std::size_t at = 0; at < line.size();) {
      const char32_t c = nextCodepoint(line, at);
      if (c < kFirstAscii) {
        continue;
      }
      const std::size_t index = glyphIndex(c);
      if (previous != n) {
        x += kerning_[previous * n + index];
      }
      const Glyph& glyph = glyphs_[index];
      if (glyph.visible) {
        const Vec2 pen(x, baseline);
        out.push_back(
            {pen + glyph.quad.min, pen + glyph.quad.max, glyph.quad.uvMin, glyph.quad.uvMax});
      }
      x += glyph.advance;
      previous = index;
    }
    if (end == text.size()) {
      break;
    }
    baseline -= lineHeight_;
    start = end + 1;
  }
  return size;
}

}  // namespace platform
