/*
 * Checks the label font from its bytes to its laid-out quads: reading UTF-8, baking glyphs into a
 * distance-field atlas, measuring and placing lines, and finding the font file. The fixture loads
 * one font for the suite; layOut turns text into quads, and their uv corners lead back into the
 * atlas through texel and texelsUnder. stb_truetype is compiled privately into this source as the
 * reference for the baked glyphs. One test loads a second font that bakes on use and expects its
 * atlas to end equal to the shared one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

#include "platform/render/SdfFont.h"
#include "platform/render/Utf8.h"
#include "support/ProcessTag.h"

using namespace platform;

namespace {

// The atlas is baked once for the whole program.
class SdfFontTest : public ::testing::Test {
 protected:
  // The lookup is checked before the load, so a machine without the font reports the missing-font
  // message and not a failed load.
  static void SetUpTestSuite() {
    const std::filesystem::path path = SdfFont::findLabelFont({});
    ASSERT_FALSE(path.empty()) << SdfFont::missingLabelFontMessage({});
    std::string error;
    font_ = SdfFont::load(path, error);
    ASSERT_NE(font_, nullptr) << error;
  }
  static void TearDownTestSuite() { font_.reset(); }

  // Dereferences without a check, so it is valid only after SetUpTestSuite has succeeded and
  // before the teardown.
  static const SdfFont& font() { return *font_; }

  static std::vector<GlyphQuad> layOut(std::string_view text,
                                       Text::Align align = Text::Align::Center) {
    std::vector<GlyphQuad> quads;
    font().layout(text, align, quads);
    return quads;
  }

  // The atlas value (0 to 1) at atlas coordinates.
  static float texel(Vec2 uv) {
    // Takes the nearest stored texel, without blending. A coordinate of exactly 1 would index one
    // past the end: in an atlas 512 wide it gives column 512, which the minimum brings back to
    // 511. Negative coordinates are not caught.
    const int x = std::min(static_cast<int>(uv.x * static_cast<float>(font().atlasWidth())),
                           font().atlasWidth() - 1);
    const int y = std::min(static_cast<int>(uv.y * static_cast<float>(font().atlasHeight())),
                           font().atlasHeight() - 1);
    return static_cast<float>(
               font().atlas()[static_cast<std::size_t>(y * font().atlasWidth() + x)]) /
           255.0f;
  }

 private:
  static std::unique_ptr<SdfFont> font_;
};

std::unique_ptr<SdfFont> SdfFontTest::font_;

TEST(Utf8, ReadsEachCharacterAndStandsInForBrokenBytes) {
  struct Case {
    std::string_view text;
    std::u32string expected;
  };
  const Case cases[] = {
      {"x2", U"x2"},
      {"\xc3\x97"
       "2",
       U"\u00d72"},  // ×2
      {"\xc3\xb7"
       "3",
       U"\u00f73"},                 // ÷3
      {"\xe2\x82\xac", U"\u20ac"},  // € in three bytes
      {"\xf0\x9f\x98\x80", U"\U0001f600"},
      {"\x97"
       "a",
       U"\ufffda"},         // a stray continuation byte
      {"\xc3", U"\ufffd"},  // cut short at the end
      {"\xc3"
       "a",
       U"\ufffda"},                             // cut short by the next character
      {"\xc0\xaf", U"\ufffd\ufffd"},            // an overlong '/'
      {"\xed\xa0\x80", U"\ufffd\ufffd\ufffd"},  // a surrogate half
  };
  for (const Case& c : cases) {
    std::u32string got;
    // nextCodepoint moves `at` itself, so it has to advance even on a broken byte or this loop
    // would not end. The surrogate half is consumed one byte at a time, giving three replacement
    // characters, while a lone \xc3 before an 'a' uses up only itself and leaves the 'a' to be
    // read next.
    for (std::size_t at = 0; at < c.text.size();) {
      got.push_back(nextCodepoint(c.text, at));
    }
    EXPECT_EQ(got, c.expected) << testing::PrintToString(std::string(c.text));
  }
}

TEST_F(SdfFontTest, HoldsTheCharactersOfTheGameAndDrawsOthersAsAQuestionMark) {
  // Going through a u32string leaves out the literal's closing null, which a loop over the bare
  // array would also visit.
  for (const char32_t c : std::u32string(U"0123456789+-.kKMB ×÷ABCXYZabcxyz!?$◆★")) {
    EXPECT_TRUE(font().hasGlyph(c)) << static_cast<unsigned>(c);
  }
  // The euro sign decodes properly but has no glyph here, so its single quad must point at the
  // question mark's place in the atlas.
  EXPECT_FALSE(font().hasGlyph(U'€'));
  const auto euro = layOut("\xe2\x82\xac");
  const auto question = layOut("?");
  ASSERT_EQ(euro.size(), 1u);
  ASSERT_EQ(question.size(), 1u);
  EXPECT_EQ(euro[0].uvMin, question[0].uvMin);
}

TEST_F(SdfFontTest, BakesADistanceFieldInsideAndOutsideEachGlyph) {
  // The stem of "I" is solid through its middle; a glyph's corner lies outside it.
  const auto quads = layOut("I");
  ASSERT_EQ(quads.size(), 1u);
  const GlyphQuad& q = quads[0];
  // The outline lies at about 0.5, so a value above 0.6 is clearly inside the stem.
  EXPECT_GT(texel((q.uvMin + q.uvMax) * 0.5f), 0.6f);
  // uvMin belongs to the quad's lower left corner and has the larger v, since atlas rows run
  // downwards. Adding two hundredths of the difference therefore steps inwards on both axes.
  EXPECT_LT(texel(q.uvMin + (q.uvMax - q.uvMin) * 0.02f), 0.1f);
  EXPECT_FLOAT_EQ(texel(font().solidUv()), 1.0f);
  // The quad covers the glyph and the spread around it: a cap height plus a margin.
  EXPECT_GT(q.max.y - q.min.y, 0.6f);
  EXPECT_LT(q.max.y - q.min.y, 1.2f);
}

TEST_F(SdfFontTest, AlignsLinesOnTheAnchorAndCentresThemVertically) {
  // Sizes are in units of the font size: a single line is 1 high whatever it says.
  const Vec2 size = font().measure("1024");
  EXPECT_GT(size.x, 1.5f);
  EXPECT_FLOAT_EQ(size.y, 1.0f);
  struct Case {
    Text::Align align;
    float left;  // where the first glyph's pen starts
  };
  // The anchor is at x = 0, so a centred line starts half its width to the left and a
  // right-aligned one its full width.
  for (const Case c : {Case{Text::Align::Left, 0.0f}, Case{Text::Align::Center, -size.x * 0.5f},
                       Case{Text::Align::Right, -size.x}}) {
    const auto quads = layOut("1024", c.align);
    ASSERT_EQ(quads.size(), 4u);
    // Each quad reaches one spread beyond the ink on both sides.
    const float spread = static_cast<float>(SdfFont::kSpread) / SdfFont::kPixelHeight;
    // The tolerance leaves room for the small gap between the pen position and the ink of a digit.
    EXPECT_NEAR(quads.front().min.x, c.left - spread, 0.15f);
    EXPECT_NEAR(quads.back().max.x, c.left + size.x + spread, 0.15f);
    for (std::size_t i = 1; i < quads.size(); ++i) {
      EXPECT_GT(quads[i].min.x, quads[i - 1].min.x) << "reads left to right";
    }
    // Digits sit about the middle of the line.
    const float middle = (quads[0].min.y + quads[0].max.y) * 0.5f;
    EXPECT_NEAR(middle, 0.0f, 0.1f);
  }
}

TEST_F(SdfFontTest, StacksLinesAndLeavesSpacesWithoutQuads) {
  const auto one = layOut("×2 ÷2");
  // Five characters, one of them a space, make four quads.
  EXPECT_EQ(one.size(), 4u);
  const auto two = layOut("Level\n12");
  // Neither the line break nor anything else here adds a quad: five letters and two digits make
  // seven, so index 5 is the '1' that opens the second line.
  ASSERT_EQ(two.size(), 7u);
  EXPECT_NEAR(font().measure("Level\n12").y, 1.0f + font().lineHeight(), 1e-5f);
  const float firstLine = two[0].min.y;
  const float secondLine = two[5].min.y;
  // y grows upwards, so the first line has the larger value. 'L' and '1' both stand on the
  // baseline, which makes the bottoms of their quads comparable.
  EXPECT_NEAR(firstLine - secondLine, font().lineHeight(), 0.05f);
  // The block is centred as a whole, so the upper line stands entirely above the anchor.
  EXPECT_GT(firstLine, 0.0f);
  EXPECT_TRUE(layOut("").empty());
  EXPECT_TRUE(layOut("   ").empty());
}

TEST_F(SdfFontTest, KernsPairsThatTheFontKerns) {
  const float apart = font().measure("A").x + font().measure("V").x;
  // The margin of 0.01 makes sure that a real kerning step is seen and not float rounding; two
  // zeros, which do not kern, must add up exactly.
  EXPECT_LT(font().measure("AV").x, apart - 0.01f);
  EXPECT_FLOAT_EQ(font().measure("00").x, 2.0f * font().measure("0").x);
}

// The texels of a quad's place in the atlas, row by row.
std::vector<std::uint8_t> texelsUnder(const SdfFont& font, const GlyphQuad& quad) {
  const auto w = static_cast<float>(font.atlasWidth());
  const auto h = static_cast<float>(font.atlasHeight());
  std::vector<std::uint8_t> out;
  // v is larger at the bottom of the quad, so the rows run from uvMax.y down to uvMin.y. Both
  // ranges leave out their end, giving exactly width times height texels.
  for (auto y = static_cast<int>(quad.uvMax.y * h); y < static_cast<int>(quad.uvMin.y * h); ++y) {
    for (auto x = static_cast<int>(quad.uvMin.x * w); x < static_cast<int>(quad.uvMax.x * w); ++x) {
      out.push_back(font.atlas()[static_cast<std::size_t>(y * font.atlasWidth() + x)]);
    }
  }
  return out;
}

TEST_F(SdfFontTest, EachGlyphsFieldIsWithinALevelOrTwoOfStbTruetypesOwn) {
  // stb_truetype's exact field (every pixel against every curve) is the
  // yardstick; the game's, from straight pieces of the curves, is quicker.
  std::ifstream in(SdfFont::findLabelFont({}), std::ios::binary);
  // The extra parentheses keep this from being parsed as a function declaration. The bytes must
  // outlive `info`, because stb_truetype keeps a pointer into them and makes no copy.
  const std::vector<unsigned char> file((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
  stbtt_fontinfo info;
  ASSERT_NE(stbtt_InitFont(&info, file.data(), stbtt_GetFontOffsetForIndex(file.data(), 0)), 0);
  const float scale = stbtt_ScaleForPixelHeight(&info, static_cast<float>(SdfFont::kPixelHeight));
  const std::string_view characters = "!$&0235689@BEGKMOQRSWgx×÷◆★♥•▶⚙✔✘☝";
  for (std::size_t at = 0; at < characters.size();) {
    const std::size_t from = at;
    const char32_t c = nextCodepoint(characters, at);
    SCOPED_TRACE(static_cast<unsigned>(c));
    // nextCodepoint has moved `at` past the character, so from..at holds exactly its bytes, two
    // for '×' and three for '◆'.
    const auto quads = layOut(characters.substr(from, at - from));
    ASSERT_EQ(quads.size(), 1u);
    int width = 0;
    int height = 0;
    int xoff = 0;
    int yoff = 0;
    // The outline is set at 128 and each pixel of distance changes the value by 128 / kSpread, so
    // it reaches 0 exactly kSpread pixels outside the glyph.
    unsigned char* exact = stbtt_GetCodepointSDF(
        &info, scale, static_cast<int>(c), SdfFont::kSpread, 128,
        128.0f / static_cast<float>(SdfFont::kSpread), &width, &height, &xoff, &yoff);
    ASSERT_NE(exact, nullptr);
    const std::vector<std::uint8_t> ours = texelsUnder(font(), quads[0]);
    // The boxes must agree in size before the texels can be compared one to one; this also keeps
    // the index into `exact` within its bounds.
    ASSERT_EQ(ours.size(), static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    int worst = 0;
    for (std::size_t i = 0; i < ours.size(); ++i) {
      worst = std::max(worst, std::abs(static_cast<int>(ours[i]) - static_cast<int>(exact[i])));
    }
    // The buffer was allocated by stb_truetype and belongs to the caller, so it has to be given
    // back through its own function.
    stbtt_FreeSDF(exact, nullptr);
    EXPECT_LE(worst, 2);
  }
}

TEST_F(SdfFontTest, BakedOnUseEachGlyphIsBakedWhenShownAndTheAtlasEndsAsTheOneBakedAtStart) {
  std::string error;
  const std::unique_ptr<SdfFont> lazy =
      SdfFont::load(SdfFont::findLabelFont({}), error, SdfFont::Bake::OnUse);
  ASSERT_NE(lazy, nullptr) << error;
  EXPECT_FALSE(lazy->fullyBaked());
  EXPECT_EQ(lazy->takeChangedRows().count, 0) << "a texture made at load is up to date";
  ASSERT_EQ(lazy->atlasWidth(), font().atlasWidth());
  ASSERT_EQ(lazy->atlasHeight(), font().atlasHeight());
  // The first texel is solid from the start, so flat shapes can be drawn before any glyph is
  // baked.
  EXPECT_FLOAT_EQ(static_cast<float>(lazy->atlas()[0]) / 255.0f, texel(font().solidUv()));

  // Before and after baking, the same places in the atlas and the same layout.
  const std::string every =
      " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`"
      "abcdefghijklmnopqrstuvwxyz{|}~×÷◆★♥•…▶−⚙✔✘☝";
  std::vector<GlyphQuad> expected;
  font().layout(every, Text::Align::Left, expected);
  // Quad and string indices differ by one because the leading space has no quad. This holds for
  // 'W' since only single-byte characters come before it. The place is taken from the shared font,
  // as laying the text out with `lazy` would bake the glyph.
  const auto unbakedW = texelsUnder(*lazy, expected[std::string_view(every).find('W') - 1]);
  EXPECT_TRUE(std::all_of(unbakedW.begin(), unbakedW.end(), [](std::uint8_t t) { return t == 0; }))
      << "a glyph no text showed is not baked";

  std::vector<GlyphQuad> shown;
  // Laying out is what bakes: from here on the texels of "I" must equal the shared font's.
  lazy->layout("I", Text::Align::Left, shown);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(texelsUnder(*lazy, shown[0]), texelsUnder(font(), shown[0]));
  const SdfFont::AtlasRows rows = lazy->takeChangedRows();
  const auto h = static_cast<float>(lazy->atlasHeight());
  // The reported rows may cover more than the glyph but not less, or a texture updated from them
  // would miss part of it.
  EXPECT_LE(rows.first, static_cast<int>(shown[0].uvMax.y * h));
  EXPECT_GE(rows.first + rows.count, static_cast<int>(shown[0].uvMin.y * h));
  EXPECT_EQ(lazy->takeChangedRows().count, 0) << "each change is told once";
  EXPECT_FALSE(lazy->fullyBaked());

  // Baking ahead, with no text shown, must report its rows as well.
  lazy->bakeSome(3);
  EXPECT_GT(lazy->takeChangedRows().count, 0);
  // Ends only because each call brings the atlas nearer to being complete.
  while (!lazy->fullyBaked()) {
    lazy->bakeSome(10);
  }
  // Glyphs were baked in another order than at load, so equality shows that a glyph's place does
  // not depend on when it is baked.
  EXPECT_TRUE(lazy->atlas() == font().atlas()) << "texel for texel what a bake at start makes";
  std::vector<GlyphQuad> laidOut;
  lazy->layout(every, Text::Align::Left, laidOut);
  ASSERT_EQ(laidOut.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(laidOut[i].min, expected[i].min) << i;
    EXPECT_EQ(laidOut[i].uvMin, expected[i].uvMin) << i;
    EXPECT_EQ(laidOut[i].uvMax, expected[i].uvMax) << i;
  }
}

TEST(SdfFontFile, AMissingOrBrokenFileIsNamedInTheError) {
  std::string error;
  EXPECT_EQ(SdfFont::load("/nonexistent/DejaVuSans-Bold.ttf", error), nullptr);
  EXPECT_NE(error.find("cannot read the label font /nonexistent/DejaVuSans-Bold.ttf"),
            std::string::npos)
      << error;

  const std::filesystem::path junk =
      std::filesystem::temp_directory_path() / ("squadrun-junk-font-" + processTag() + ".ttf");
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before load reads it.
  std::ofstream(junk) << "this is not a font at all, only some text in a file";
  EXPECT_EQ(SdfFont::load(junk, error), nullptr);
  EXPECT_NE(error.find("is not a TrueType font"), std::string::npos) << error;
  std::filesystem::remove(junk);
}

TEST(SdfFontFile, FindsACopyInTheFontsFolderFirstAndSaysWhatToInstallWithoutOne) {
  const std::filesystem::path system = SdfFont::findLabelFont({});
  ASSERT_FALSE(system.empty());
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("squadrun-fonts-" + processTag());
  std::filesystem::create_directories(dir);
  EXPECT_EQ(SdfFont::findLabelFont(dir), system) << "an empty folder falls back to the system's";
  // copy_file throws when the target exists, so the folder must hold no font yet; remove_all below
  // leaves none behind.
  std::filesystem::copy_file(system, dir / "DejaVuSans-Bold.ttf");
  EXPECT_EQ(SdfFont::findLabelFont(dir), dir / "DejaVuSans-Bold.ttf");
  std::filesystem::remove_all(dir);

  // The folder need not exist, since only the wording is checked: the file name, the folder to put
  // it in and the package to install.
  const std::string message = SdfFont::missingLabelFontMessage("/opt/game/assets/fonts");
  EXPECT_NE(message.find("DejaVuSans-Bold.ttf"), std::string::npos) << message;
  EXPECT_NE(message.find("/opt/game/assets/fonts/"), std::string::npos) << message;
  EXPECT_NE(message.find("fonts-dejavu-core"), std::string::npos) << message;
}

}  // namespace
