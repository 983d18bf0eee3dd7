#pragma once

#include <string>

#include "platform/render/gl/Gl.h"

namespace platform::gl {

/// Compiles and links the shader pair `dir`/`name`.vert and .frag. Returns
/// the program, or 0 with the reason in `error`: a file missing, or the
/// compiler's or linker's own words.
[[nodiscard]] GLuint buildProgram(const std::string& dir, const char* name, std::string& error);

}  // namespace platform::gl
