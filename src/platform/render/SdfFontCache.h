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

/// The whole file; false when it cannot be read or is empty.
[[nodiscard]] bool readFontFile(const std::filesystem::path& path,
                                std::vector<unsigned char>& bytes);

}  // namespace platform::sdf_cache
