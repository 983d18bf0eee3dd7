// The label font's atlas file: written after a bake, read at the next start.

#include "platform/render/SdfFontCache.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/core/ReplaceFile.h"
#include "platform/render/SdfFont.h"

namespace platform {

namespace sdf_cache {

std::uint64_t fingerprint(std::span<const unsigned char> bytes) noexcept {
  // Word at a time with a strong mix after each word: fast on the 0.7 MB font.
  std::uint64_t h = 0x9e3779b97f4a7c15ull ^ bytes.size();
  std::size_t at = 0;
  for (;;) {
    std::uint64_t word = 0;
    const std::size_t n = std::min<std::size_t>(sizeof word, bytes.size() - at);
    if (n == 0) {
      break;
    }
    // A last piece shorter than eight bytes leaves the rest of `word` zero. Since the length seeds
    // `h`, {1} and {1, 0} still start from different states though both load the same word.
    std::memcpy(&word, bytes.data() + at, n);
    at += n;
    h ^= word;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 32;
  }
  return h;
}

// On false, `bytes` may already be resized or partly filled, so callers must go by the result and
// not by the vector.
bool readFontFile(const std::filesystem::path& path, std::vector<unsigned char>& bytes) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) {
    return false;
  }
  const std::streamoff size = in.tellg();
  if (size <= 0) {
    return false;
  }
  bytes.resize(static_cast<std::size_t>(size));
  in.seekg(0);
  // std::streamsize is narrower than std::streamoff on 32-bit targets (WebAssembly).
  const auto wanted = static_cast<std::streamsize>(size);
  in.read(reinterpret_cast<char*>(bytes.data()), wanted);
  return in.gcount() == wanted;
}

FontId fontId(std::span<const unsigned char> fontBytes) noexcept {
  return {fontBytes.size(), fingerprint(fontBytes)};
}

}  // namespace sdf_cache

namespace {

// Stored in native order: a machine of the other order reads 0x04030201, and checkedBody refuses
// the file.
constexpr std::uint32_t kByteOrder = 0x01020304;
// Eight bytes of magic, four 32-bit and four 64-bit fields: 8 + 16 + 32 = 56. It must change with
// the puts in withHeader and the gets in checkedBody.
constexpr std::size_t kHeaderSize =
    sizeof sdf_cache::kAtlasMagic + 4 * sizeof(std::uint32_t) + 4 * sizeof(std::uint64_t);
// Bounds a sound file keeps; anything beyond is damage.
constexpr std::int32_t kLargestAtlas = 4096;
constexpr std::uint32_t kMostGlyphs = 1024;
constexpr std::uint32_t kAsciiGlyphs = 0x7e - 0x20 + 1;

class Writer {
 public:
  template <typename T>
  void put(const T& value) {
    const auto* p = reinterpret_cast<const unsigned char*>(&value);
    bytes.insert(bytes.end(), p, p + sizeof value);
  }
  // Chosen over the template only for an actual span. A vector passed directly would match the
  // template and store the vector object itself, not its elements.
  void put(std::span<const unsigned char> raw) {
    bytes.insert(bytes.end(), raw.begin(), raw.end());
  }
  std::vector<unsigned char> bytes;
};

// Walks the bytes once from the front. `at_` moves only after a length check, so it never passes
// the end and `size() - at_` cannot wrap around.
class Reader {
 public:
  explicit Reader(std::span<const unsigned char> bytes) : bytes_(bytes) {}
  template <typename T>
  bool get(T& value) {
    if (bytes_.size() - at_ < sizeof value) {
      return false;
    }
    std::memcpy(&value, bytes_.data() + at_, sizeof value);
    at_ += sizeof value;
    return true;
  }
  // Names the template explicitly, as a plain get(value) would call this overload again. NaN and
  // infinity count as damage, so metrics, quads and kerning read through here are finite.
  bool get(float& value) { return get<float>(value) && std::isfinite(value); }
  bool get(Vec2& value) { return get(value.x) && get(value.y); }
  bool get(std::vector<std::uint8_t>& raw, std::size_t n) {
    if (bytes_.size() - at_ < n) {
      return false;
    }
    raw.assign(bytes_.begin() + static_cast<std::ptrdiff_t>(at_),
               bytes_.begin() + static_cast<std::ptrdiff_t>(at_ + n));
    at_ += n;
    return true;
  }
  [[nodiscard]] bool done() const noexcept { return at_ == bytes_.size(); }

 private:
  std::span<const unsigned char> bytes_;
  std::size_t at_ = 0;
};

struct Header {
  std::uint32_t byteOrder = 0;
  std::uint32_t version = 0;
  std::int32_t spread = 0;
  std::int32_t pixelHeight = 0;
  std::uint64_t fontSize = 0;
  std::uint64_t fontFingerprint = 0;
  std::uint64_t bodySize = 0;
  std::uint64_t bodyFingerprint = 0;
};

}  // namespace

namespace sdf_cache {

// Fields go out one by one, without the padding a struct might hold, in the order checkedBody
// reads them.
std::vector<unsigned char> withHeader(const char (&magic)[8], FontId font,
                                      std::span<const unsigned char> body) {
  Writer w;
  w.bytes.reserve(kHeaderSize + body.size());
  w.bytes.assign(std::begin(magic), std::end(magic));
  w.put(kByteOrder);
  w.put(kAtlasFileVersion);
  w.put(static_cast<std::int32_t>(SdfFont::kSpread));
  w.put(static_cast<std::int32_t>(SdfFont::kPixelHeight));
  w.put(font.size);
  w.put(font.fingerprint);
  w.put(static_cast<std::uint64_t>(body.size()));
  w.put(fingerprint(body));
  w.put(body);
  // Returning a member does not move by itself; without std::move the whole file would be copied.
  return std::move(w.bytes);
}

// The result is a view into `file`, not a copy, so those bytes must outlive it. An empty body
// cannot be told from a refused file; loadCached treats both as a miss.
std::span<const unsigned char> checkedBody(std::span<const unsigned char> file,
                                           const char (&magic)[8], const FontId* font) {
  // The size test comes first: it keeps memcmp and both subspans below within the file.
  if (file.size() < kHeaderSize || std::memcmp(file.data(), magic, sizeof magic) != 0) {
    return {};
  }
  Reader reader(file.subspan(sizeof magic, kHeaderSize - sizeof magic));
  Header h;
  if (!reader.get(h.byteOrder) || !reader.get(h.version) || !reader.get(h.spread) ||
      !reader.get(h.pixelHeight) || !reader.get(h.fontSize) || !reader.get(h.fontFingerprint) ||
      !reader.get(h.bodySize) || !reader.get(h.bodyFingerprint)) {
    return {};
  }
  const std::span<const unsigned char> body = file.subspan(kHeaderSize);
  const bool sound = h.byteOrder == kByteOrder && h.version == kAtlasFileVersion &&
                     h.spread == SdfFont::kSpread && h.pixelHeight == SdfFont::kPixelHeight &&
                     h.bodySize == body.size() && h.bodyFingerprint == fingerprint(body);
  const bool sameFont =
      font == nullptr || (h.fontSize == font->size && h.fontFingerprint == font->fingerprint);
  return sound && sameFont ? body : std::span<const unsigned char>{};
}

}  // namespace sdf_cache

// Writes 32 bytes of metrics and counts, 41 for each glyph (4 + 4 + 1 + 32), 4 for each kerning
// pair, then the texels. With 95 glyphs the texels start at 32 + 3895 + 36100 = 40027. deserialize
// must read the same order and widths.
std::vector<unsigned char> SdfFont::serialize() const {
  // A font read back has no record of waiting glyphs, so a field not yet computed would be missing
  // for good.
  bakeRemaining();
  Writer w;
  w.put(atlasWidth_);
  w.put(atlasHeight_);
  w.put(solidUv_.x);
  w.put(solidUv_.y);
  w.put(ascent_);
  w.put(lineHeight_);
  w.put(static_cast<std::uint32_t>(fallback_));
  w.put(static_cast<std::uint32_t>(glyphs_.size()));
  for (const Glyph& g : glyphs_) {
    w.put(static_cast<std::uint32_t>(g.codepoint));
    w.put(g.advance);
    w.put(static_cast<std::uint8_t>(g.visible ? 1 : 0));
    for (const Vec2& v : {g.quad.min, g.quad.max, g.quad.uvMin, g.quad.uvMax}) {
      w.put(v.x);
      w.put(v.y);
    }
  }
  for (const float k : kerning_) {
    w.put(k);
  }
  w.put(std::span<const unsigned char>(atlas_));
  return std::move(w.bytes);
}

std::unique_ptr<SdfFont> SdfFont::deserialize(std::span<const unsigned char> body) {
  Reader r(body);
  std::unique_ptr<SdfFont> font(new SdfFont());
  std::uint32_t fallback = 0;
  std::uint32_t glyphCount = 0;
  if (!r.get(font->atlasWidth_) || !r.get(font->atlasHeight_) || !r.get(font->solidUv_) ||
      !r.get(font->ascent_) || !r.get(font->lineHeight_) || !r.get(fallback) ||
      !r.get(glyphCount)) {
    return nullptr;
  }
  // Checked before the resizes, so that damaged counts cannot ask for huge buffers: at most 1024 *
  // 1024 kerning floats (4 MiB) and 4096 * 4096 texels (16 MiB). `fallback` must index an existing
  // glyph.
  if (font->atlasWidth_ <= 0 || font->atlasWidth_ > kLargestAtlas || font->atlasHeight_ <= 0 ||
      font->atlasHeight_ > kLargestAtlas || glyphCount < kAsciiGlyphs || glyphCount > kMostGlyphs ||
      fallback >= glyphCount) {
    return nullptr;
  }
  font->fallback_ = fallback;
  font->glyphs_.resize(glyphCount);
  for (std::uint32_t i = 0; i < glyphCount; ++i) {
    Glyph& g = font->glyphs_[i];
    std::uint32_t codepoint = 0;
    std::uint8_t visible = 0;
    if (!r.get(codepoint) || !r.get(g.advance) || !r.get(visible) || visible > 1 ||
        !r.get(g.quad.min) || !r.get(g.quad.max) || !r.get(g.quad.uvMin) || !r.get(g.quad.uvMax)) {
      return nullptr;
    }
    // Lookups index printable ASCII by its code: it must come first, in order.
    if (i < kAsciiGlyphs && codepoint != 0x20 + i) {
      return nullptr;
    }
    g.codepoint = codepoint;
    g.visible = visible == 1;
  }
  font->kerning_.resize(static_cast<std::size_t>(glyphCount) * glyphCount);
  for (float& k : font->kerning_) {
    if (!r.get(k)) {
      return nullptr;
    }
  }
  const auto texels =
      static_cast<std::size_t>(font->atlasWidth_) * static_cast<std::size_t>(font->atlasHeight_);
  // done() also refuses bytes left over after the texels, which would mean that the sizes and the
  // body disagree.
  if (!r.get(font->atlas_, texels) || !r.done()) {
    return nullptr;
  }
  return font;
}

// `fontBytes` serve only to identify the font in the header, so they must be the ones this font
// was baked from.
bool SdfFont::saveAtlas(const std::filesystem::path& atlasFile,
                        std::span<const unsigned char> fontBytes, std::string& error) const {
  const std::vector<unsigned char> body = serialize();
  const std::vector<unsigned char> file =
      sdf_cache::withHeader(sdf_cache::kAtlasMagic, sdf_cache::fontId(fontBytes), body);
  if (!replaceFile(atlasFile, {file})) {
    error = "cannot write the font atlas " + atlasFile.string();
    return false;
  }
  return true;
}

std::unique_ptr<SdfFont> SdfFont::loadCached(const std::filesystem::path& fontPath,
                                             const std::filesystem::path& atlasFile,
                                             std::string& error, CacheUse* use) {
  std::vector<unsigned char> font;
  const bool haveFont = !fontPath.empty() && sdf_cache::readFontFile(fontPath, font);
  std::vector<unsigned char> file;
  if (!atlasFile.empty() && sdf_cache::readFontFile(atlasFile, file)) {
    const sdf_cache::FontId id = sdf_cache::fontId(font);
    // Without readable font bytes there is nothing to compare, so the null id accepts a sound
    // atlas of any font, also when `fontPath` is set but unreadable.
    const std::span<const unsigned char> body =
        sdf_cache::checkedBody(file, sdf_cache::kAtlasMagic, haveFont ? &id : nullptr);
    if (!body.empty()) {
      if (std::unique_ptr<SdfFont> read = deserialize(body)) {
        if (use != nullptr) {
          *use = CacheUse::Read;
        }
        error.clear();
        return read;
      }
    }
  }
  if (!haveFont) {
    error = fontPath.empty() ? "no sound font atlas at " + atlasFile.string()
                             : "cannot read the label font " + fontPath.string();
    return nullptr;
  }
  // `font` is passed as a copy, because saveAtlas needs the same bytes afterwards for the header's
  // font id.
  std::unique_ptr<SdfFont> baked = bake(font, fontPath, error, Bake::AtStart);
  if (baked == nullptr) {
    return nullptr;
  }
  // A failed write does not fail the load: its message stays in this local, and the caller learns
  // of it only through `use`. An empty `atlasFile` also gives NotWritten.
  std::string writeError;
  const bool written = !atlasFile.empty() && baked->saveAtlas(atlasFile, font, writeError);
  if (use != nullptr) {
    *use = written ? CacheUse::Rebuilt : CacheUse::NotWritten;
  }
  error.clear();
  return baked;
}

}  // namespace platform
