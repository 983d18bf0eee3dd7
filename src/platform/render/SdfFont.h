#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/ui/Text.h"

namespace platform {

/// One quad of laid-out text: where it stands, in units of the font size
/// (y up, from the text's anchor), and the part of the atlas it shows.
struct GlyphQuad {
  Vec2 min{0.0f};
  Vec2 max{0.0f};
  Vec2 uvMin{0.0f};  ///< atlas coordinates at `min`
  Vec2 uvMax{0.0f};  ///< atlas coordinates at `max`
};

/// The label font: a signed-distance-field atlas of the game's characters,
/// baked from a TrueType file with stb_truetype, so that one texture draws
/// crisp text and outlines at any size.
///
/// Every glyph has its place in the atlas from the start; its distance field
/// is computed at load (Bake::AtStart) or, where the start must be quick (a
/// browser, which keeps no atlas file), when text first shows the glyph or
/// bakeSome() reaches it (Bake::OnUse). Either way the atlas ends the same,
/// texel for texel. Whoever keeps a texture of the atlas uploads the rows
/// that takeChangedRows() names.
///
/// Sizes are in units of the font size: 1 is the height from the lowest
/// descender to the highest ascender, which is what Text::fontSize sets.
/// The atlas holds printable ASCII, "×" and "÷", and the HUD's symbols "◆★♥•…▶−"
/// where the font has them; any other character is drawn as "?".
class SdfFont {
 public:
  /// Atlas texels the distance field reaches beyond a glyph's edge.
  static constexpr int kSpread = 8;
  /// Atlas texels from the lowest descender to the highest ascender.
  static constexpr int kPixelHeight = 48;
  /// The widest outline the distance field can draw, as a fraction of the font size.
  static constexpr float kMaxOutline = 0.15f;

  /// When the glyphs' distance fields are computed.
  enum class Bake {
    AtStart,  ///< all in load()
    OnUse,    ///< each when layout() first shows it or bakeSome() reaches it
  };
  /// Bakes the atlas from the font file; null with the reason in `error` when
  /// the file is missing or is no font. With Bake::OnUse, `bakedAhead` may be
  /// a file from bakedGlyphs() for this very font file: its glyphs are in the
  /// atlas from the start and its kerning is taken rather than looked up pair
  /// by pair. A file for another font or version, or a damaged one, is passed
  /// over whole.
  [[nodiscard]] static std::unique_ptr<SdfFont> load(
      const std::filesystem::path& path, std::string& error, Bake bake = Bake::AtStart,
      std::span<const unsigned char> bakedAhead = {});

  /// How loadCached came by its atlas.
  enum class CacheUse {
    Read,        ///< the atlas file matched and was read
    Rebuilt,     ///< baked (no file, or a damaged one, from another version or font) and written
    NotWritten,  ///< baked, and the atlas file could not be written
  };
  /// The atlas of the font at `fontPath`, read from `atlasFile` when that file
  /// was baked from the same font file by this version of the baker; else
  /// baked as load() does and written to `atlasFile` for the next start. A
  /// damaged file, one from another version or from another font is rebuilt.
  /// With an empty `fontPath` (a build that ships the atlas and not the font)
  /// any sound atlas file is taken. Null with the reason in `error` only when
  /// there is neither a sound atlas file nor a font to bake from.
  [[nodiscard]] static std::unique_ptr<SdfFont> loadCached(const std::filesystem::path& fontPath,
                                                           const std::filesystem::path& atlasFile,
                                                           std::string& error,
                                                           CacheUse* use = nullptr);
  /// Writes the atlas file that loadCached reads, for the font file whose
  /// bytes are `fontBytes` (atomically: a reader sees the old file or the new).
  bool saveAtlas(const std::filesystem::path& atlasFile, std::span<const unsigned char> fontBytes,
                 std::string& error) const;
  /// The game's label font, DejaVu Sans Bold: a copy in `fontsDir` when there
  /// is one (builds that ship their assets), else the system's (Debian's
  /// fonts-dejavu-core and other common places). Empty when none is there.
  [[nodiscard]] static std::filesystem::path findLabelFont(const std::filesystem::path& fontsDir);
  /// What to tell the player when findLabelFont finds nothing.
  [[nodiscard]] static std::string missingLabelFontMessage(const std::filesystem::path& fontsDir);

  ~SdfFont();
  SdfFont(const SdfFont&) = delete;
  SdfFont& operator=(const SdfFont&) = delete;

  /// The atlas, one byte a texel, rows from the top: 128 on a glyph's edge,
  /// more inside, less outside, 0 from kSpread texels out.
  [[nodiscard]] int atlasWidth() const noexcept { return atlasWidth_; }
  [[nodiscard]] int atlasHeight() const noexcept { return atlasHeight_; }
  [[nodiscard]] const std::vector<std::uint8_t>& atlas() const noexcept { return atlas_; }
  /// Atlas coordinates of texels that lie wholly inside: flat quads sample there.
  [[nodiscard]] Vec2 solidUv() const noexcept { return solidUv_; }

  /// The glyphs baked so far and the kerning, as a file that load() takes
  /// into a font baked on use from the same font file: the page's build bakes
  /// the glyphs of the first screen once, so that no browser bakes them before
  /// the first frame. Empty for a font read from an atlas file.
  [[nodiscard]] std::vector<unsigned char> bakedGlyphs() const;

  /// Whether every glyph's distance field is in the atlas.
  [[nodiscard]] bool fullyBaked() const noexcept { return pending_ == nullptr; }
  /// Bakes up to `glyphs` of the glyphs still waiting, in the atlas's order.
  void bakeSome(std::size_t glyphs);
  /// Rows of the atlas from `first`, `count` of them.
  struct AtlasRows {
    int first = 0;
    int count = 0;
  };
  /// The rows that glyphs baked since the last call (or since load) filled;
  /// none when nothing was baked. A texture made from atlas() after the last
  /// call is already up to date.
  [[nodiscard]] AtlasRows takeChangedRows() const noexcept;

  /// Whether the atlas has the character (others are drawn as "?").
  [[nodiscard]] bool hasGlyph(char32_t codepoint) const noexcept;
  /// Distance between the baselines of two lines.
  [[nodiscard]] float lineHeight() const noexcept { return lineHeight_; }
  /// How much the atlas value (0 to 1) changes over one unit of font size; an
  /// outline of width w ends where the value is 0.5 - w * this.
  [[nodiscard]] float distancePerUnit() const noexcept {
    return static_cast<float>(kPixelHeight) * kDistanceScale / 255.0f;
  }

  /// The width of the widest line and the height of all lines of UTF-8 text.
  [[nodiscard]] Vec2 measure(std::string_view text) const noexcept;
  /// Appends the quads of UTF-8 text ('\n' breaks lines). The lines are
  /// stacked and centred on y = 0; each starts at x = 0 (left aligned), is
  /// centred on it, or ends at it (right aligned). Spaces make no quad.
  /// Bakes the glyphs it shows that were still waiting (Bake::OnUse).
  /// Returns what measure() would.
  Vec2 layout(std::string_view text, Text::Align align, std::vector<GlyphQuad>& out) const;

 private:
  struct Glyph {
    char32_t codepoint = 0;
    float advance = 0.0f;
    bool visible = false;
    GlyphQuad quad;
  };
  static constexpr float kDistanceScale = 128.0f / static_cast<float>(kSpread);

  // The font file and the glyphs' places, kept while glyphs wait to be baked.
  struct Pending;

  SdfFont();
  [[nodiscard]] static std::unique_ptr<SdfFont> bake(
      std::vector<unsigned char> file, const std::filesystem::path& path, std::string& error,
      Bake when, std::span<const unsigned char> bakedAhead = {});
  // The kerning and glyphs of a file from bakedGlyphs, when it checks out
  // against this font; false, the font as it was, otherwise.
  bool takeBakedAhead(std::span<const unsigned char> file);
  // Computes glyph `index`'s distance field into its place, when it waits.
  void bakeGlyph(std::size_t index) const;
  // Glyph `index`'s distance field is in its place: it waits no longer.
  void markBaked(std::size_t index) const;
  void bakeRemaining() const;
  // The atlas file's body (all but its header), and back; null when the bytes
  // do not make a sound font.
  [[nodiscard]] std::vector<unsigned char> serialize() const;
  [[nodiscard]] static std::unique_ptr<SdfFont> deserialize(std::span<const unsigned char> body);
  [[nodiscard]] std::size_t glyphIndex(char32_t codepoint) const noexcept;
  [[nodiscard]] float lineWidth(std::string_view line) const noexcept;

  int atlasWidth_ = 0;
  int atlasHeight_ = 0;
  // Baking on use fills the atlas from layout(), which is const: what text
  // looks like does not change, only how much of the atlas is computed.
  mutable std::vector<std::uint8_t> atlas_;
  mutable std::unique_ptr<Pending> pending_;  ///< null once every glyph is baked
  mutable int changedFirst_ = 0;              ///< rows baked since takeChangedRows
  mutable int changedEnd_ = 0;
  Vec2 solidUv_{0.0f};
  std::vector<Glyph> glyphs_;   ///< printable ASCII from ' ', then the others
  std::vector<float> kerning_;  ///< glyphs_.size() squared: the pair's extra advance
  float ascent_ = 0.0f;
  float lineHeight_ = 1.0f;
  std::size_t fallback_ = 0;
  std::uint64_t fontSize_ = 0;  ///< of the font file baked from; 0 for an atlas read back
  std::uint64_t fontFingerprint_ = 0;
};

}  // namespace platform
