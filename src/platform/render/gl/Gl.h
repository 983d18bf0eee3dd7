#pragma once

// OpenGL ES 3.0 for the files of the GL backend, and only for them.

#include <GLES3/gl3.h>

namespace platform::gl {

/// In debug builds, stops with a message naming `where` when GL reports an
/// error; a no-op in release builds, where asking GL would stall the frame.
void checkGl(const char* where) noexcept;

}  // namespace platform::gl
