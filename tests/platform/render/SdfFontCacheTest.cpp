/*
 * Checks that a font read from a cached atlas, or loaded with glyphs baked ahead, matches one
 * baked from the font file, and that damaged or foreign files are not used. The first fixture
 * keeps the atlas in a temporary folder and compares fonts by texels, metrics and laid-out quads,
 * while its tests write, read, spoil and block that file. The second fixture loads fonts that bake
 * glyphs on use: the bakedGlyphs() bytes of one font are handed to the next load, and the changed
 * atlas rows tell whether a text still needed baking.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/render/SdfFont.h"
#include "platform/render/SdfFontCache.h"
#include "platform/store/support/TempFolder.h"

using namespace platform;

namespace {

// The label font and another one from the same family, to tell fonts apart.
class SdfFontCache : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running, so the tests can rely on both font
  // files being there.
  void SetUp() override {
    bold_ = SdfFont::findLabelFont({});
    ASSERT_FALSE(bold_.empty()) << SdfFont::missingLabelFontMessage({});
    regular_ = bold_.parent_path() / "DejaVuSans.ttf";
    ASSERT_TRUE(std::filesystem::exists(regular_)) << regular_;
  }

  // An empty font path stands for a machine without the font file. How the cache was used comes
  // back through use.
  std::unique_ptr<SdfFont> cached(const std::filesystem::path& font, SdfFont::CacheUse& use,
                                  std::string& error) const {
    return SdfFont::loadCached(font, atlas_, error, &use);
  }

  static std::vector<char> bytesOf(const std::filesystem::path& path) {
    // Binary mode keeps the bytes as they are on disk, which the whole-file comparisons and the
    // spoiling by offset depend on.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  static void write(const std::filesystem::path& path, const std::vector<char>& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }

  // Two fonts draw the same when their atlases and layouts agree to the bit.
  static void expectSame(const SdfFont& a, const SdfFont& b) {
    EXPECT_EQ(a.atlasWidth(), b.atlasWidth());
    EXPECT_EQ(a.atlasHeight(), b.atlasHeight());
    EXPECT_TRUE(a.atlas() == b.atlas()) << "atlas texels differ";
    EXPECT_EQ(a.lineHeight(), b.lineHeight());
    EXPECT_EQ(a.solidUv(), b.solidUv());
    // The text mixes letter pairs that fonts often kern, digits, a line break and UTF-8 characters
    // beyond ASCII, so that kerning, line layout and wider glyph lookup all take part in the
    // comparison.
    const char* text = "AV To 1024\n\xc3\x97 8 \xe2\x97\x86 \xe2\x80\xa6 \xe2\x82\xac";
    EXPECT_EQ(a.measure(text), b.measure(text));
    std::vector<GlyphQuad> qa;
    std::vector<GlyphQuad> qb;
    a.layout(text, Text::Align::Right, qa);
    b.layout(text, Text::Align::Right, qb);
    // This has to stop the function on a mismatch, because the loop indexes both lists by the
    // length of the first.
    ASSERT_EQ(qa.size(), qb.size());
    for (std::size_t i = 0; i < qa.size(); ++i) {
      EXPECT_EQ(qa[i].min, qb[i].min) << i;
      EXPECT_EQ(qa[i].max, qb[i].max) << i;
      EXPECT_EQ(qa[i].uvMin, qb[i].uvMin) << i;
      EXPECT_EQ(qa[i].uvMax, qb[i].uvMax) << i;
    }
  }

  store_test::TempFolder folder_;
  // Built from folder_, which must therefore be declared before it.
  std::filesystem::path atlas_ = folder_ / "cache" / "label-font.sdfatlas";
  std::filesystem::path bold_;
  std::filesystem::path regular_;
};

TEST_F(SdfFontCache, TheFirstStartWritesTheAtlasAndTheNextReadsTheSameFont) {
  std::string error;
  SdfFont::CacheUse use{};
  const auto first = cached(bold_, use, error);
  ASSERT_NE(first, nullptr) << error;
  EXPECT_EQ(use, SdfFont::CacheUse::Rebuilt);
  EXPECT_TRUE(std::filesystem::exists(atlas_)) << "the cache folder is made too";

  const auto second = cached(bold_, use, error);
  ASSERT_NE(second, nullptr) << error;
  EXPECT_EQ(use, SdfFont::CacheUse::Read);
  // Baked without the cache, this font is the reference for the one read back.
  const auto baked = SdfFont::load(bold_, error);
  ASSERT_NE(baked, nullptr) << error;
  expectSame(*second, *baked);
  for (const auto& entry : std::filesystem::directory_iterator(atlas_.parent_path())) {
    EXPECT_EQ(entry.path(), atlas_) << "no partial file is left beside it";
  }
}

TEST_F(SdfFontCache, ADamagedAtlasOneFromAnotherVersionOrAnotherFontIsRebuilt) {
  struct Case {
    const char* name;
    std::function<void(std::vector<char>&)> spoil;  // applied to a sound file of the label font
    bool otherFont = false;  // the file is instead the other font's, unspoilt
  };
  // The offsets and sizes are tied to the layout of the cache file, so a change of format has to
  // be followed here. Xor with a non-zero mask changes the byte whatever it held, where writing a
  // fixed value might leave it as it was.
  const Case cases[] = {
      {"a texel flipped", [](std::vector<char>& f) { f[f.size() - 700] ^= 0x10; }},
      {"a byte of the glyph table changed", [](std::vector<char>& f) { f[120] ^= 0x01; }},
      {"cut short", [](std::vector<char>& f) { f.resize(f.size() - 333); }},
      {"cut inside the header", [](std::vector<char>& f) { f.resize(20); }},
      {"empty", [](std::vector<char>& f) { f.clear(); }},
      {"another version", [](std::vector<char>& f) { f[12] = static_cast<char>(f[12] + 1); }},
      {"not an atlas", [](std::vector<char>& f) { f.assign(5000, 'x'); }},
      {"another font", nullptr, true},
  };
  std::string error;
  SdfFont::CacheUse use{};
  // Both fonts use the same path in turn. The regular font's file is kept in memory, then loading
  // the bold font replaces it on disk, which leaves a sound bold file to copy for each case.
  ASSERT_NE(SdfFont::loadCached(regular_, atlas_, error), nullptr) << error;
  const std::vector<char> otherFont = bytesOf(atlas_);
  ASSERT_NE(SdfFont::loadCached(bold_, atlas_, error), nullptr) << error;
  const std::vector<char> sound = bytesOf(atlas_);
  const auto baked = SdfFont::load(bold_, error);
  ASSERT_NE(baked, nullptr) << error;

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<char> file = c.otherFont ? otherFont : sound;
    // The other font's case has no spoil function, and calling an empty std::function would throw.
    if (c.spoil) {
      c.spoil(file);
    }
    write(atlas_, file);
    const auto font = cached(bold_, use, error);
    ASSERT_NE(font, nullptr) << error;
    EXPECT_EQ(use, SdfFont::CacheUse::Rebuilt);
    expectSame(*font, *baked);
    // Equality with the first file also requires that baking the same font twice gives the same
    // bytes.
    EXPECT_EQ(bytesOf(atlas_), sound) << "the rebuilt file is sound again";
  }
}

TEST_F(SdfFontCache, WithoutTheFontASoundAtlasIsTakenAndNoneIsAnError) {
  std::string error;
  SdfFont::CacheUse use{};
  // Neither a font nor an atlas exists yet, so there is nothing to load, and the error has to name
  // the atlas path.
  EXPECT_EQ(cached({}, use, error), nullptr);
  EXPECT_NE(error.find(atlas_.string()), std::string::npos) << error;

  ASSERT_NE(SdfFont::loadCached(bold_, atlas_, error), nullptr) << error;
  const auto shipped = cached({}, use, error);
  ASSERT_NE(shipped, nullptr) << error;
  EXPECT_EQ(use, SdfFont::CacheUse::Read);
  expectSame(*shipped, *SdfFont::load(bold_, error));

  std::vector<char> file = bytesOf(atlas_);
  // With no font to bake from, damage cannot be repaired as in the test above, so the load has to
  // give null.
  file[file.size() / 2] ^= 0x40;
  write(atlas_, file);
  EXPECT_EQ(cached({}, use, error), nullptr) << "a damaged atlas is never drawn from";
}

TEST_F(SdfFontCache, AnAtlasThatCannotBeWrittenStillGivesTheFont) {
  write(folder_ / "cache", {'x'});  // a file where the cache folder would go
  std::string error;
  SdfFont::CacheUse use{};
  const auto font = cached(bold_, use, error);
  ASSERT_NE(font, nullptr) << error;
  // The bake succeeds though saving does not, so the caller gets a usable font and learns of the
  // failed write only through use.
  EXPECT_EQ(use, SdfFont::CacheUse::NotWritten);
  EXPECT_TRUE(font->hasGlyph('A'));
}

// The glyphs a build bakes ahead for the first screen (SdfFont::bakedGlyphs).
class BakedGlyphs : public SdfFontCache {
 protected:
  std::unique_ptr<SdfFont> onUse(std::span<const unsigned char> ahead = {}) const {
    std::string error;
    auto font = SdfFont::load(bold_, error, SdfFont::Bake::OnUse, ahead);
    // A failed load is reported here but null is still returned, so callers check the pointer
    // before using it.
    EXPECT_NE(font, nullptr) << error;
    return font;
  }
  // Whether showing `text` had to bake anything.
  static bool bakesToShow(const SdfFont& font, const char* text) {
    // Throws away the rows changed earlier, so that the count below covers this layout alone. The
    // layout bakes what it lacks, so asking again with the same text on the same font gives false.
    static_cast<void>(font.takeChangedRows());
    std::vector<GlyphQuad> quads;
    font.layout(text, Text::Align::Left, quads);
    return font.takeChangedRows().count > 0;
  }
  static constexpr const char* kFirstScreen = "LEVEL 1 2 $0 \xe2\x97\x86";  // ◆
  static constexpr const char* kKerned = "AV To Ty";
};

TEST_F(BakedGlyphs, GlyphsBakedAheadAreTheOnesTextWouldBakeAndTheAtlasEndsTheSame) {
  const auto ahead = onUse();
  ASSERT_NE(ahead, nullptr);
  // More than a check: this call bakes the first screen's glyphs into the font, and bakedGlyphs()
  // then hands them out.
  ASSERT_TRUE(bakesToShow(*ahead, kFirstScreen));
  const std::vector<unsigned char> file = ahead->bakedGlyphs();

  const auto page = onUse(file);
  ASSERT_NE(page, nullptr);
  // The order of these checks matters. The changed rows are read before bakesToShow() takes them,
  // and the atlases are compared before the W, which is not in kFirstScreen, adds texels to one of
  // them.
  EXPECT_EQ(page->takeChangedRows().count, 0) << "a texture made at load is up to date";
  EXPECT_TRUE(page->atlas() == ahead->atlas()) << "texel for texel the glyphs baked ahead";
  EXPECT_FALSE(bakesToShow(*page, kFirstScreen)) << "the first screen bakes nothing";
  EXPECT_TRUE(bakesToShow(*page, "W")) << "other glyphs still wait";
  EXPECT_FALSE(page->fullyBaked());
  EXPECT_EQ(page->measure(kKerned), ahead->measure(kKerned));

  // Every glyph baked ahead: nothing waits, and the font is the one baked at start.
  std::string error;
  const auto whole = SdfFont::load(bold_, error);
  ASSERT_NE(whole, nullptr) << error;
  // The vector of bytes is a temporary that ends with this statement, so the font must not keep a
  // view into it.
  const auto all = onUse(whole->bakedGlyphs());
  ASSERT_NE(all, nullptr);
  EXPECT_TRUE(all->fullyBaked());
  expectSame(*all, *whole);

  ASSERT_NE(SdfFont::loadCached(bold_, atlas_, error), nullptr) << error;
  const auto read = SdfFont::loadCached({}, atlas_, error);
  ASSERT_NE(read, nullptr) << error;
  EXPECT_TRUE(read->bakedGlyphs().empty()) << "an atlas read back names no font file";
}

TEST_F(BakedGlyphs, TheKerningOfASoundFileIsTakenAsItIs) {
  const auto ahead = onUse();
  ASSERT_NE(ahead, nullptr);
  const std::vector<unsigned char> file = ahead->bakedGlyphs();
  // The same file with every pair kerned by a tenth of the font size more.
  constexpr std::size_t kHeader = 56;  // magic, 4 words, 4 double words
  // The old header is cut off because the changed body gets a new one from withHeader() below;
  // under the old one it would count as damaged.
  std::vector<unsigned char> body(file.begin() + kHeader, file.end());
  std::uint32_t glyphs = 0;
  std::memcpy(&glyphs, body.data(), sizeof glyphs);
  // After the glyph count comes one float for each ordered pair, so pair 3 sits at byte 4 + 3 * 4
  // = 16 of the body. Going through memcpy avoids reading the bytes through a pointer of another
  // type.
  for (std::size_t pair = 0; pair < std::size_t{glyphs} * glyphs; ++pair) {
    float kerning = 0.0f;
    unsigned char* at = body.data() + sizeof glyphs + pair * sizeof kerning;
    std::memcpy(&kerning, at, sizeof kerning);
    kerning += 0.1f;
    std::memcpy(at, &kerning, sizeof kerning);
  }
  const std::vector<char> fontBytes = bytesOf(bold_);
  const std::vector<unsigned char> font(fontBytes.begin(), fontBytes.end());
  // The id comes from the bytes of the very font being loaded, so the file is accepted and its
  // altered kerning is used.
  const auto kerned =
      onUse(sdf_cache::withHeader(sdf_cache::kGlyphsMagic, sdf_cache::fontId(font), body));
  ASSERT_NE(kerned, nullptr);
  EXPECT_NEAR(kerned->measure("AVAV").x, ahead->measure("AVAV").x + 0.3f, 1e-4f)
      << "three pairs, each a tenth wider";
}

TEST_F(BakedGlyphs, AFileForAnotherFontOrVersionOrADamagedOneIsPassedOver) {
  const auto ahead = onUse();
  ASSERT_NE(ahead, nullptr);
  ASSERT_TRUE(bakesToShow(*ahead, kFirstScreen));
  const std::vector<unsigned char> sound = ahead->bakedGlyphs();
  std::string error;
  const auto regular = SdfFont::load(regular_, error, SdfFont::Bake::OnUse);
  ASSERT_NE(regular, nullptr) << error;
  // Bakes the same text as the label font did, so this file has glyphs to offer and differs by its
  // font.
  ASSERT_TRUE(bakesToShow(*regular, kFirstScreen));
  ASSERT_NE(SdfFont::loadCached(bold_, atlas_, error), nullptr) << error;
  const std::vector<char> atlasFile = bytesOf(atlas_);
  // The reference for a load with nothing baked ahead. It is only measured below, never laid out,
  // so its atlas stays as loaded through all the cases.
  const auto plain = onUse();
  ASSERT_NE(plain, nullptr);

  struct Case {
    const char* name;
    std::vector<unsigned char> file;
  };
  std::vector<Case> cases = {
      {"another font's", regular->bakedGlyphs()},
      {"an atlas file", {atlasFile.begin(), atlasFile.end()}},
      {"empty", {}},
  };
  const auto spoilt = [&](const char* name, auto spoil) {
    // Each case spoils its own copy, so the damage does not add up.
    Case c{name, sound};
    spoil(c.file);
    cases.push_back(std::move(c));
  };
  spoilt("a texel changed", [](auto& f) { f[f.size() - 300] ^= 0x04; });
  spoilt("cut short", [](auto& f) { f.resize(f.size() - 100); });
  spoilt("cut inside the header", [](auto& f) { f.resize(30); });
  spoilt("another version", [](auto& f) { f[12] = static_cast<unsigned char>(f[12] + 1); });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto page = onUse(c.file);
    ASSERT_NE(page, nullptr);
    // Compared before bakesToShow(), which bakes glyphs into the page's atlas.
    EXPECT_TRUE(page->atlas() == plain->atlas()) << "nothing of the file goes in";
    EXPECT_TRUE(bakesToShow(*page, kFirstScreen)) << "the glyphs still wait to be baked";
    EXPECT_EQ(page->measure(kKerned), plain->measure(kKerned)) << "the font's own kerning";
  }
}

}  // namespace
