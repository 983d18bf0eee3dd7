#pragma once

// Describing vertex buffers to GL, shared by the mesh, sprite and text passes.

#include <cstddef>

#include "platform/render/gl/Gl.h"

namespace platform::gl {

/// A byte offset into the bound buffer, in the pointer form GL takes it.
inline const void* byteOffset(std::size_t bytes) noexcept {
  return reinterpret_cast<const void*>(bytes);  // NOLINT(performance-no-int-to-ptr)
}

/// Turns on attribute `location` of the bound vertex array and points it at
/// `components` values of `type` at `offset` in each `stride`-byte vertex of
/// the bound array buffer. Bytes are taken as 0..1 (colours); floats as they are.
inline void vertexAttribute(GLuint location, GLint components, GLenum type, GLsizei stride,
                            std::size_t offset) noexcept {
  glEnableVertexAttribArray(location);
  glVertexAttribPointer(location, components, type, type == GL_UNSIGNED_BYTE ? GL_TRUE : GL_FALSE,
                        stride, byteOffset(offset));
}

}  // namespace platform::gl
