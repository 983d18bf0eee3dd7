/*
 * Turns a TrueType font into an atlas of distance fields and lays text out as quads into it. The
 * metrics, kerning and places in the atlas are settled up front; the texels follow at once, a few
 * at a time through bakeSome, or when layout first needs a glyph. Until the last is done, Pending
 * holds the font file and the list of waiting glyphs. markBaked gathers the atlas rows that
 * changed, and takeChangedRows hands them over, so call it after layout. bakedGlyphs saves
 * finished glyphs as bytes, which takeBakedAhead takes back for the same font.
 */
#include "platform/render/SdfFont.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <system_error>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

#include "platform/render/SdfFontCache.h"
#include "platform/render/SdfFontField.h"
#include "platform/render/Utf8.h"

namespace platform {

namespace {

constexpr char32_t kFirstAscii = 0x20;
// These 95 characters have to fill glyphs_ from index 0 in code order, because glyphIndex finds
// them by subtraction; the extra characters follow from 95, and the symbols after those.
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

// Where a glyph's bitmap goes in the atlas, and its glyph in the font file.
struct Place {
  int fontGlyph = 0;
  int x = 0;
  int y = 0;
  int width = 0;  // 0: the glyph draws nothing (a space)
  int height = 0;
  int left = 0;  // the bitmap's top left from the pen, in pixels (y down)
  int top = 0;
};

// How far the straight pieces of a curve may stray from it, in atlas texels.
constexpr float kCurveTolerance = 0.01f;

}  // namespace

// The work bake leaves over. It is freed as a whole when left reaches 0, so no reference into it
// may be used after markBaked.
struct SdfFont::Pending {
  std::vector<unsigned char> file;  // stbtt_fontinfo points into it
  stbtt_fontinfo info{};
  float scale = 0.0f;
  std::vector<Place> places;  // one per glyph
  std::vector<bool> waiting;  // one per glyph: its distance field is not baked yet
  std::size_t next = 0;       // no glyph before this one waits
  std::size_t left = 0;
  std::vector<sdf_field::Segment> outline;  // kept for the next glyph, as is:
  sdf_field::Scratch scratch;               // they grow to the largest and stay
};

SdfFont::SdfFont() = default;
SdfFont::~SdfFont() = default;

// Tries fontsDir, then the system's directories in order, and gives an empty path when none has
// the font. The error_code overload makes a failed lookup count as not found instead of throwing.
// An empty fontsDir is skipped, as joining it would search the working directory.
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

std::unique_ptr<SdfFont> SdfFont::load(const std::filesystem::path& path, std::string& error,
                                       Bake bake, std::span<const unsigned char> bakedAhead) {
  std::vector<unsigned char> file;
  if (!sdf_cache::readFontFile(path, file)) {
    error = "cannot read the label font " + path.string();
    return nullptr;
  }
  // The qualified name is needed: the parameter bake hides the method here.
  return SdfFont::bake(std::move(file), path, error, bake, bakedAhead);
}

// Returns null with the reason in error, or the font with error emptied. The steps build on each
// other: metrics give the bitmap sizes, sizes give the places, and places with the atlas height
// give the texture coordinates. Later baking writes texels and moves nothing.
std::unique_ptr<SdfFont> SdfFont::bake(std::vector<unsigned char> file,
                                       const std::filesystem::path& path, std::string& error,
                                       Bake when, std::span<const unsigned char> bakedAhead) {
  std::unique_ptr<SdfFont> font(new SdfFont());
  font->pending_ = std::make_unique<Pending>();
  Pending& pending = *font->pending_;
  pending.file = std::move(file);
  const sdf_cache::FontId id = sdf_cache::fontId(pending.file);
  font->fontSize_ = id.size;
  font->fontFingerprint_ = id.fingerprint;
  stbtt_fontinfo& info = pending.info;
  const unsigned char* data = pending.file.data();
  const int offset = stbtt_GetFontOffsetForIndex(data, 0);
  if (offset < 0 || stbtt_InitFont(&info, data, offset) == 0) {
    error = "the label font " + path.string() + " is not a TrueType font";
    return nullptr;
  }

  // Makes ascent minus descent kPixelHeight pixels high, so toUnits turns font units into a
  // measure where that height is 1. With ascent 1900, descent -500 and no line gap, toUnits is 1 /
  // 2400, ascent_ about 0.79 and lineHeight_ 1.
  const float scale = stbtt_ScaleForPixelHeight(&info, static_cast<float>(kPixelHeight));
  pending.scale = scale;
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
    // Index 0 means the font lacks the character. A symbol is then left out, while below a missing
    // character other than the space fails the load.
    if (stbtt_FindGlyphIndex(&info, static_cast<int>(c)) != 0) {
      codepoints.push_back(c);
    }
  }

  // Each glyph's metrics and the size of its distance field: the glyph's
  // pixel box grown by kSpread on every side, as stbtt_GetGlyphSDF makes it.
  std::vector<Place>& places = pending.places;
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
    Place place;
    place.fontGlyph = g;
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;
    stbtt_GetGlyphBitmapBoxSubpixel(&info, g, scale, scale, 0.0f, 0.0f, &x0, &y0, &x1, &y1);
    // An empty box leaves width 0 and visible false: the glyph moves the pen on, but gets no place
    // and never waits to be baked.
    if (x0 != x1 && y0 != y1) {
      x0 -= kSpread;
      y0 -= kSpread;
      x1 += kSpread;
      y1 += kSpread;
      place.width = x1 - x0;
      place.height = y1 - y0;
      place.left = x0;
      place.top = y0;
      glyph.visible = true;
      // The bitmap's top left is at (x0, y0) from the pen, y down.
      glyph.quad.min =
          Vec2(static_cast<float>(x0), -static_cast<float>(y1)) / static_cast<float>(kPixelHeight);
      // Negating y swaps the edges: a box from y0 = -30 to y1 = 0 becomes a quad from 0 up to 30 /
      // kPixelHeight.
      glyph.quad.max =
          Vec2(static_cast<float>(x1), -static_cast<float>(y0)) / static_cast<float>(kPixelHeight);
    }
    font->glyphs_.push_back(glyph);
    places.push_back(place);
  }

  // Shelves from the top left: the solid block first, then the glyphs in order.
  int x = kSolidSize + kGap;
  int y = 0;
  int shelf = kSolidSize;
  for (Place& place : places) {
    if (place.width == 0) {
      continue;
    }
    // At x = 480 a bitmap 40 wide would end at 520, past 512, so it opens a new shelf below the
    // tallest bitmap of this one.
    if (x + place.width > kAtlasWidth) {
      x = 0;
      y += shelf + kGap;
      shelf = 0;
    }
    place.x = x;
    place.y = y;
    x += place.width + kGap;
    shelf = std::max(shelf, place.height);
  }
  font->atlasWidth_ = kAtlasWidth;
  font->atlasHeight_ = (y + shelf + 3) / 4 * 4;
  font->atlas_.assign(
      static_cast<std::size_t>(font->atlasWidth_) * static_cast<std::size_t>(font->atlasHeight_),
      0);
  for (int row = 0; row < kSolidSize; ++row) {
    std::fill_n(font->atlas_.begin() + static_cast<std::ptrdiff_t>(row) * kAtlasWidth, kSolidSize,
                std::uint8_t{255});
  }
  const Vec2 atlasSize(static_cast<float>(font->atlasWidth_),
                       static_cast<float>(font->atlasHeight_));
  font->solidUv_ = Vec2(static_cast<float>(kSolidSize) * 0.5f) / atlasSize;
  for (std::size_t i = 0; i < places.size(); ++i) {
    const Place& place = places[i];
    // Rows run from the top, so the quad's bottom shows the bitmap's last row.
    GlyphQuad& quad = font->glyphs_[i].quad;
    quad.uvMin =
        Vec2(static_cast<float>(place.x), static_cast<float>(place.y + place.height)) / atlasSize;
    quad.uvMax =
        Vec2(static_cast<float>(place.x + place.width), static_cast<float>(place.y)) / atlasSize;
  }

  const std::size_t n = font->glyphs_.size();
  font->kerning_.assign(n * n, 0.0f);
  font->fallback_ = font->glyphIndex('?');
  pending.waiting.assign(n, false);
  for (std::size_t i = 0; i < n; ++i) {
    if (places[i].width > 0) {
      pending.waiting[i] = true;
      ++pending.left;
    }
  }
  // Glyphs baked ahead bring the kerning with them; else each pair is looked up.
  const bool tookAhead =
      when == Bake::OnUse && !bakedAhead.empty() && font->takeBakedAhead(bakedAhead);
  // tookAhead has to be tested first: taking the last waiting glyph frees Pending, and info and
  // places with it. A refused file has changed nothing, so the table is still all zeros here.
  if (!tookAhead && (info.kern != 0 || info.gpos != 0)) {
    for (std::size_t a = 0; a < n; ++a) {
      for (std::size_t b = 0; b < n; ++b) {
        font->kerning_[a * n + b] = static_cast<float>(stbtt_GetGlyphKernAdvance(
                                        &info, places[a].fontGlyph, places[b].fontGlyph)) *
                                    toUnits;
      }
    }
  }
  // With no bitmap to bake, markBaked never runs to free Pending, and bakeRemaining would run past
  // the last glyph.
  if (font->pending_ != nullptr && font->pending_->left == 0) {
    font->pending_.reset();
  }
  if (when == Bake::AtStart) {
    font->bakeRemaining();
  }
  // Whatever load() baked is in atlas(), from which a texture starts.
  font->changedFirst_ = 0;
  font->changedEnd_ = 0;
  error.clear();
  return font;
}

// Draws one glyph's distance field into its place in the atlas, unless it is not waiting. Though
// const, as layout needs, it writes the atlas and Pending, so calls on one font must not overlap
// between threads.
void SdfFont::bakeGlyph(std::size_t index) const {
  if (pending_ == nullptr || !pending_->waiting[index]) {
    return;
  }
  Pending& pending = *pending_;
  const Place& place = pending.places[index];
  // The outline in the bitmap's pixels (the font's y runs up, the atlas's down).
  stbtt_vertex* vertices = nullptr;
  const int count = stbtt_GetGlyphShape(&pending.info, place.fontGlyph, &vertices);
  // With scale 0.02, left -4 and top -24, the font's point (100, 1000) lands at (2 + 4, -20 + 24)
  // = (6, 4) in the bitmap.
  const auto at = [&](float x, float y) {
    return Vec2(x * pending.scale - static_cast<float>(place.left),
                -y * pending.scale - static_cast<float>(place.top));
  };
  std::vector<sdf_field::Segment>& outline = pending.outline;
  outline.clear();
  Vec2 pen(0.0f);
  Vec2 start(0.0f);
  for (int i = 0; i < count; ++i) {
    const stbtt_vertex& v = vertices[i];
    const Vec2 to = at(v.x, v.y);
    if (v.type == STBTT_vmove) {
      if (pen != start) {
        outline.push_back({pen, start});  // a contour left open is closed
      }
      start = to;
    } else if (v.type == STBTT_vcurve) {
      sdf_field::appendCurve(pen, at(v.cx, v.cy), to, kCurveTolerance, outline);
    } else {
      outline.push_back({pen, to});  // a line (TrueType fonts have no cubic curves)
    }
    pen = to;
  }
  // The last contour has no move after it to close it.
  if (pen != start) {
    outline.push_back({pen, start});
  }
  stbtt_FreeShape(&pending.info, vertices);
  sdf_field::render(outline, place.width, place.height, 128.0f, kDistanceScale,
                    atlas_.data() + static_cast<std::ptrdiff_t>(place.y) * atlasWidth_ + place.x,
                    static_cast<std::size_t>(atlasWidth_), pending.scratch);
  // This comes last, since it may free Pending, and place, outline and the scratch with it.
  markBaked(index);
}

// Joins the glyph's rows to the changed range and crosses the glyph off. The range is one span:
// rows 5 to 45 and then 50 to 80 make 5 to 80. An empty range is replaced, or its 0 would stretch
// the span to the top row. The glyph must still be waiting, as left is counted down unchecked.
void SdfFont::markBaked(std::size_t index) const {
  Pending& pending = *pending_;
  const Place& place = pending.places[index];
  if (changedEnd_ == changedFirst_) {
    changedFirst_ = place.y;
    changedEnd_ = place.y + place.height;
  } else {
    changedFirst_ = std::min(changedFirst_, place.y);
    changedEnd_ = std::max(changedEnd_, place.y + place.height);
  }
  pending.waiting[index] = false;
  if (--pending.left == 0) {
    pending_.reset();
  }
}

// Ends when markBaked frees Pending. Until then some glyph from next onwards waits, so next stays
// within the list.
void SdfFont::bakeRemaining() const {
  while (pending_ != nullptr) {
    bakeGlyph(pending_->next++);
  }
}

// Glyphs with nothing to bake cost none of the budget: with 0 done and 1 and 2 waiting,
// bakeSome(2) passes 0 and bakes both. bakeGlyph may free Pending, so each round tests it again.
void SdfFont::bakeSome(std::size_t glyphs) {
  while (pending_ != nullptr && glyphs > 0) {
    const std::size_t index = pending_->next++;
    if (pending_->waiting[index]) {
      bakeGlyph(index);
      --glyphs;
    }
  }
}

namespace {

void putWord(std::vector<unsigned char>& out, std::uint32_t word) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(&word);
  out.insert(out.end(), bytes, bytes + sizeof word);
}

// Takes a word, in the machine's own byte order, off the front of in, or leaves both arguments
// alone when too few bytes remain. memcpy copes with a word that is not aligned after a glyph's
// texels.
bool takeWord(std::span<const unsigned char>& in, std::uint32_t& word) {
  if (in.size() < sizeof word) {
    return false;
  }
  std::memcpy(&word, in.data(), sizeof word);
  in = in.subspan(sizeof word);
  return true;
}

}  // namespace

// Writes what takeBakedAhead reads, in this order: the glyph count, the kerning table, the number
// of glyphs saved, then each one's index and texels row by row. No sizes are written, as the
// reader takes them from its own places. Glyphs still waiting are left out.
std::vector<unsigned char> SdfFont::bakedGlyphs() const {
  if (fontSize_ == 0) {
    return {};
  }
  std::vector<unsigned char> body;
  putWord(body, static_cast<std::uint32_t>(glyphs_.size()));
  const auto* kerning = reinterpret_cast<const unsigned char*>(kerning_.data());
  body.insert(body.end(), kerning, kerning + kerning_.size() * sizeof(float));
  const std::size_t countAt = body.size();
  std::uint32_t count = 0;
  // Holds the place until the loop has counted; countAt is an offset because body's storage can
  // move as it grows.
  putWord(body, count);
  for (std::size_t i = 0; i < glyphs_.size(); ++i) {
    if (!glyphs_[i].visible || (pending_ != nullptr && pending_->waiting[i])) {
      continue;
    }
    putWord(body, static_cast<std::uint32_t>(i));
    ++count;
    // The glyph's texels, found from its quad's corners in the atlas.
    const auto texel = [](float uv, int size) {
      // Rounding undoes the division: a corner at 45 may come back as 44.99999, which truncation
      // would make 44.
      return static_cast<int>(std::lround(uv * static_cast<float>(size)));
    };
    const GlyphQuad& quad = glyphs_[i].quad;
    const int x0 = texel(quad.uvMin.x, atlasWidth_);
    const int x1 = texel(quad.uvMax.x, atlasWidth_);
    const int y0 = texel(quad.uvMax.y, atlasHeight_);
    const int y1 = texel(quad.uvMin.y, atlasHeight_);
    for (int y = y0; y < y1; ++y) {
      const std::uint8_t* row = atlas_.data() + static_cast<std::ptrdiff_t>(y) * atlasWidth_;
      for (int x = x0; x < x1; ++x) {
        // Each texel is stored as its change from the one above, modulo 256: 200 under 210 becomes
        // 246. The first row is stored as it is, since what lies above it is not part of this
        // glyph.
        const int above = y > y0 ? row[x - atlasWidth_] : 0;
        body.push_back(static_cast<unsigned char>(row[x] - above));
      }
    }
  }
  std::memcpy(body.data() + countAt, &count, sizeof count);
  return sdf_cache::withHeader(sdf_cache::kGlyphsMagic, {fontSize_, fontFingerprint_}, body);
}

// Returns false with the font unchanged if any part does not fit, bytes left over included. Glyphs
// the file does not hold go on waiting.
bool SdfFont::takeBakedAhead(std::span<const unsigned char> file) {
  const sdf_cache::FontId id{fontSize_, fontFingerprint_};
  std::span<const unsigned char> body = sdf_cache::checkedBody(file, sdf_cache::kGlyphsMagic, &id);
  std::uint32_t glyphCount = 0;
  if (pending_ == nullptr || body.empty() || !takeWord(body, glyphCount) ||
      glyphCount != glyphs_.size() || body.size() < kerning_.size() * sizeof(float)) {
    return false;
  }
  // The whole file is checked before any of it goes into the font.
  const std::span<const unsigned char> kerning = body.first(kerning_.size() * sizeof(float));
  body = body.subspan(kerning.size());
  struct Baked {
    std::size_t index = 0;
    std::span<const unsigned char> texels;
  };
  std::vector<Baked> baked;
  std::uint32_t count = 0;
  if (!takeWord(body, count) || count > glyphs_.size()) {
    return false;
  }
  for (std::uint32_t n = 0; n < count; ++n) {
    std::uint32_t index = 0;
    if (!takeWord(body, index) || index >= glyphs_.size() || !glyphs_[index].visible) {
      return false;
    }
    const Place& place = pending_->places[index];
    const auto size =
        static_cast<std::size_t>(place.width) * static_cast<std::size_t>(place.height);
    if (body.size() < size) {
      return false;
    }
    baked.push_back({index, body.first(size)});
    body = body.subspan(size);
  }
  if (!body.empty()) {
    return false;
  }
  std::memcpy(kerning_.data(), kerning.data(), kerning.size());
  for (const Baked& glyph : baked) {
    // An index listed twice is taken once, and Pending is gone after the last waiting glyph.
    if (pending_ == nullptr || !pending_->waiting[glyph.index]) {
      continue;
    }
    const Place& place = pending_->places[glyph.index];
    const auto width = static_cast<std::size_t>(place.width);
    for (int y = 0; y < place.height; ++y) {
      std::uint8_t* row =
          atlas_.data() + static_cast<std::ptrdiff_t>(place.y + y) * atlasWidth_ + place.x;
      const unsigned char* change = glyph.texels.data() + static_cast<std::size_t>(y) * width;
      for (std::size_t x = 0; x < width; ++x) {
        // The row above is already restored, hence top to bottom: 246 + 210 = 456, which the cast
        // brings back to 200.
        const int above = y > 0 ? row[static_cast<std::ptrdiff_t>(x) - atlasWidth_] : 0;
        row[x] = static_cast<std::uint8_t>(change[x] + above);
      }
    }
    markBaked(glyph.index);
  }
  return true;
}

// Gives the first row and the number of rows, then empties the range, so a change is handed out
// once: 5 to 45 gives {5, 40}, and no change gives 0 rows.
SdfFont::AtlasRows SdfFont::takeChangedRows() const noexcept {
  const AtlasRows rows{changedFirst_, changedEnd_ - changedFirst_};
  changedFirst_ = 0;
  changedEnd_ = 0;
  return rows;
}

// ASCII is a subtraction: 'A' is 0x41 - 0x20 = 33. Others are searched from index 95 on, and an
// unknown character gets the index of '?', 31.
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

// The height is 1 for a single line, and 1 + 2 * 1.2 = 3.4 for three at lineHeight_ 1.2. Empty
// text counts as one line, and a newline at the end adds an empty one.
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

// Appends to out without clearing it. Each line is placed by its own width, so x = 0 is its left
// edge, right edge or middle. The pen must take the same steps as in lineWidth, or lines would sit
// off their alignment.
Vec2 SdfFont::layout(std::string_view text, Text::Align align, std::vector<GlyphQuad>& out) const {
  const Vec2 size = measure(text);
  const std::size_t n = glyphs_.size();
  // Centres the text on y = 0: two lines at lineHeight_ 1.2 are 2.2 high, so with ascent_ 0.8 the
  // baselines lie at 0.3 and -0.9.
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
        // This may change the atlas, so a texture made earlier needs the changed rows before these
        // quads are drawn.
        bakeGlyph(index);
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
