#pragma once

// What the label font's atlas file is made of (SdfFont::loadCached reads it,
// SdfFont::saveAtlas writes it), shared with the baker.
//
// The file is a header and a body, in the byte order of the machine that
// wrote it (a file from another order fails the check and is rebuilt):
//   magic "SRSDFATL", kAtlasFileVersion, the bake's constants (spread, pixel
//   height), the font file's size and fingerprint, the body's size and
//   fingerprint;
//   body: metrics, glyphs, kerning table, atlas texels.
// A file whose header or body does not check out is never partly used.
//
// The file of glyphs baked ahead (SdfFont::bakedGlyphs) has the same header
// with the magic "SRSDFGLY"; its body is the number of glyphs, then each
// glyph's index and distance field, every row after its first as the change
// from the row above (mod 256): a distance field changes little from one row
// to the next, so the rows pack several times smaller.

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace platform::sdf_cache {

/// Bumped whenever the bake or the body's layout changes, so that atlases
/// from another version of the game are rebuilt.
inline constexpr std::uint32_t kAtlasFileVersion = 2;

/// A 64-bit fingerprint of bytes: tells damaged or different files apart (not
/// meant against someone forging one).
[[nodiscard]] std::uint64_t fingerprint(std::span<const unsigned char> bytes) noexcept;

/// The font file an atlas or a file of glyphs was baked from.
struct FontId {
  std::uint64_t size = 0;
  std::uint64_t fingerprint = 0;
};
[[nodiscard]] FontId fontId(std::span<const unsigned char> fontBytes) noexcept;

inline constexpr char kAtlasMagic[8] = {'S', 'R', 'S', 'D', 'F', 'A', 'T', 'L'};
inline constexpr char kGlyphsMagic[8] = {'S', 'R', 'S', 'D', 'F', 'G', 'L', 'Y'};

/// `body` behind the header that names `magic`, this version and bake, and the font.
[[nodiscard]] std::vector<unsigned char> withHeader(const char (&magic)[8], FontId font,
                                                    std::span<const unsigned char> body);
/// The body of a file whose header is sound, names `magic` and matches
/// `font` (any font when null); empty otherwise.
[[nodiscard]] std::span<const unsigned char> checkedBody(std::span<const unsigned char> file,
                                                         const char (&magic)[8],
                                                         const FontId* font);

/// The whole file; false when it cannot be read or is empty.
[[nodiscard]] bool readFontFile(const std::filesystem::path& path,
                                std::vector<unsigned char>& bytes);

}  // namespace platform::sdf_cache
