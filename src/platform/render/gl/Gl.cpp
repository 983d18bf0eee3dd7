#include "platform/render/gl/Gl.h"

#include <cstdio>

#include "platform/core/Assert.h"
#include "platform/core/Report.h"

namespace platform::gl {

void checkGl([[maybe_unused]] const char* where) noexcept {
#ifndef NDEBUG
  const GLenum error = glGetError();
  if (error != GL_NO_ERROR) {
    char message[160];
    std::snprintf(message, sizeof message, "GL error 0x%04x in %s", error, where);
    report(message);
    SR_ASSERT(error == GL_NO_ERROR, "a GL call failed");
  }
#endif
}

}  // namespace platform::gl
