#pragma once

#include <filesystem>
#include <string>

#include "platform/render/gl/Gl.h"
#include "platform/render/gl/GlProgramCache.h"

namespace platform::gl {

/// Compiles and links the shader pair `dir`/`name`.vert and .frag. Returns
/// the program, or 0 with the reason in `error`: a file missing, or the
/// compiler's or linker's own words.
///
/// With a `cacheFolder`, and a driver that hands linked programs back, the
/// program is read from its file there when the file was made by this driver
/// from these sources (GlProgramCache.h), and written there after a link
/// from source; `use`, when given, says which it was.
[[nodiscard]] GLuint buildProgram(const std::string& dir, const char* name,
                                  const std::filesystem::path& cacheFolder, std::string& error,
                                  ProgramCacheUse* use = nullptr);

}  // namespace platform::gl
