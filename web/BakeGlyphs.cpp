// Bakes the label font's glyphs of some text ahead, for the page to take in at
// load (SdfFont::load): the glyphs of the first screen, which the player's
// browser would otherwise bake before it can show the first frame, and the
// kerning, which it would otherwise look up pair by pair.
// Built to WebAssembly and run under node while the page is built, so that the
// distance fields are computed by the very code the page runs.
//   bake-glyphs FONT TEXT OUT
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/ReplaceFile.h"
#include "platform/render/SdfFont.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: bake-glyphs FONT TEXT OUT\n");
    return 2;
  }
  std::string error;
  const std::unique_ptr<platform::SdfFont> font =
      platform::SdfFont::load(argv[1], error, platform::SdfFont::Bake::OnUse);
  if (font == nullptr) {
    std::fprintf(stderr, "bake-glyphs: %s\n", error.c_str());
    return 1;
  }
  std::vector<platform::GlyphQuad> quads;
  font->layout(argv[2], platform::Text::Align::Left, quads);
  const std::vector<unsigned char> file = font->bakedGlyphs();
  if (file.empty() || !platform::replaceFile(argv[3], {file})) {
    std::fprintf(stderr, "bake-glyphs: cannot write %s\n", argv[3]);
    return 1;
  }
  return 0;
}
