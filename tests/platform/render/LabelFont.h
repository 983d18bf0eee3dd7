#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/render/SdfFont.h"

namespace render_test {

/// The game's label font, baked once for the test program.
inline const platform::SdfFont& labelFont() {
  static const std::unique_ptr<platform::SdfFont> font = [] {
    std::string error;
    auto loaded = platform::SdfFont::load(platform::SdfFont::findLabelFont({}), error);
    if (loaded == nullptr) {
      ADD_FAILURE() << error << "; " << platform::SdfFont::missingLabelFontMessage({});
      std::abort();
    }
    return loaded;
  }();
  return *font;
}

}  // namespace render_test
