/*
 * Fills in the GL function pointers at start-up and offers a debug check for errors after groups
 * of GL calls.
 */
#include "platform/render/gl/Gl.h"

#include <cstdio>

#include "platform/core/Assert.h"
#include "platform/core/Report.h"

namespace platform::gl {

bool loadGl([[maybe_unused]] void* (*lookup)(const char* name), std::string& error) {
#if !defined(__EMSCRIPTEN__)
  // Every absent function is gathered before failing, so one message names them all.
  std::string missing;
#define SR_GL_FIND(type, name)                       \
  name = reinterpret_cast<type>(lookup(#name));      \
  if (name == nullptr) {                             \
    missing += missing.empty() ? #name : ", " #name; \
  }
  SR_GL_FUNCTIONS(SR_GL_FIND)
#undef SR_GL_FIND
  if (!missing.empty()) {
    error = "the GL driver lacks " + missing;
    return false;
  }
#endif
  error.clear();
  return true;
}

void checkGl([[maybe_unused]] const char* where) noexcept {
#ifndef NDEBUG
  // GL holds an error until it is asked for, so the culprit may be any call since the last check,
  // not just one in `where`.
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
