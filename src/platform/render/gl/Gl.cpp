#include "platform/render/gl/Gl.h"

#include <cstdio>

#include "platform/core/Assert.h"

namespace platform::gl {

void checkGl([[maybe_unused]] const char* where) noexcept {
#ifndef NDEBUG
  const GLenum error = glGetError();
  if (error != GL_NO_ERROR) {
    std::fprintf(stderr, "GL error 0x%04x in %s\n", error, where);
    SR_ASSERT(error == GL_NO_ERROR, "a GL call failed");
  }
#endif
}

}  // namespace platform::gl
