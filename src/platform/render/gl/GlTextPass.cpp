#include "platform/render/gl/GlTextPass.h"

#include <algorithm>
#include <cstddef>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/gl/GlShader.h"
#include "platform/render/gl/GlVertexLayout.h"

namespace platform::gl {

namespace {

// Attribute slots of text.vert.
constexpr GLuint kPosition = 0;
constexpr GLuint kUv = 1;
constexpr GLuint kColor = 2;
constexpr GLuint kOutlineColor = 3;
constexpr GLuint kOutlineEdge = 4;
// The shadow map keeps unit 0.
constexpr GLint kAtlasUnit = 1;
// How far labels are drawn toward the eye, as a share of their distance: far
// more than the depth buffer tells apart (a 24-bit buffer, the near plane at
// 0.3, parts in a few hundred thousand at the track's distances), far less
// than anything stands in front of a block's face.
constexpr float kLabelTowardEye = 1.0f / 2000.0f;

}  // namespace

std::unique_ptr<GlTextPass> GlTextPass::create(const std::string& shaderDir, const SdfFont& font,
                                               std::string& error,
                                               const std::filesystem::path& programCache,
                                               ProgramCacheReport* report, bool finishLater) {
  std::unique_ptr<GlTextPass> pass(new GlTextPass());
  if (!startProgram(shaderDir, "text", programCache, pass->pending_, error)) {
    return nullptr;
  }
  glGenTextures(1, &pass->atlas_);
  glBindTexture(GL_TEXTURE_2D, pass->atlas_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, font.atlasWidth(), font.atlasHeight(), 0, GL_RED,
               GL_UNSIGNED_BYTE, font.atlas().data());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, 0);

  glGenBuffers(1, &pass->vertices_);
  glGenBuffers(1, &pass->indices_);
  glGenVertexArrays(1, &pass->vao_);
  glBindVertexArray(pass->vao_);
  glBindBuffer(GL_ARRAY_BUFFER, pass->vertices_);
  constexpr auto stride = static_cast<GLsizei>(sizeof(TextVertex));
  vertexAttribute(kPosition, 3, GL_FLOAT, stride, offsetof(TextVertex, position));
  vertexAttribute(kUv, 2, GL_FLOAT, stride, offsetof(TextVertex, uv));
  vertexAttribute(kColor, 4, GL_UNSIGNED_BYTE, stride, offsetof(TextVertex, color));
  vertexAttribute(kOutlineColor, 4, GL_UNSIGNED_BYTE, stride, offsetof(TextVertex, outlineColor));
  vertexAttribute(kOutlineEdge, 1, GL_FLOAT, stride, offsetof(TextVertex, outlineEdge));
  // The vertex array keeps the index buffer bound to it.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, pass->indices_);
  glBindVertexArray(0);
  pass->ensureQuads(256);
  checkGl("setting up the text pass");
  if (!finishLater && !pass->finish(error, report)) {
    return nullptr;
  }
  return pass;
}

bool GlTextPass::finish(std::string& error, ProgramCacheReport* report) {
  if (program_ != 0) {
    return true;
  }
  ProgramCacheUse use = ProgramCacheUse::NotKept;
  program_ = finishProgram(pending_, error, &use);
  if (program_ == 0) {
    return false;
  }
  if (report != nullptr) {
    report->count(use);
  }
  viewProjection_ = glGetUniformLocation(program_, "u_viewProjection");
  cameraPosition_ = glGetUniformLocation(program_, "u_cameraPosition");
  towardEye_ = glGetUniformLocation(program_, "u_towardEye");
  fogColor_ = glGetUniformLocation(program_, "u_fogColor");
  fog_ = glGetUniformLocation(program_, "u_fog");
  atlasSampler_ = glGetUniformLocation(program_, "u_atlas");
  return true;
}

GlTextPass::~GlTextPass() {
  glDeleteProgram(program_);
  glDeleteTextures(1, &atlas_);
  glDeleteBuffers(1, &vertices_);
  glDeleteBuffers(1, &indices_);
  glDeleteVertexArrays(1, &vao_);
}

void GlTextPass::ensureQuads(std::size_t quads) {
  if (quads <= quadCapacity_) {
    return;
  }
  quadCapacity_ = std::max(quads, quadCapacity_ * 2);
  // The same two triangles for every quad: its corners are four vertices in a row.
  indexScratch_.resize(quadCapacity_ * 6);
  for (std::size_t q = 0; q < quadCapacity_; ++q) {
    const auto a = static_cast<std::uint32_t>(q * 4);
    std::uint32_t* i = indexScratch_.data() + q * 6;
    i[0] = a;
    i[1] = a + 1;
    i[2] = a + 2;
    i[3] = a;
    i[4] = a + 2;
    i[5] = a + 3;
  }
  glBindVertexArray(vao_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(indexScratch_.size() * sizeof(std::uint32_t)),
               indexScratch_.data(), GL_STATIC_DRAW);
  glBindVertexArray(0);
}

void GlTextPass::upload(const SdfFont& font, const FrameData& frame) {
  if (const SdfFont::AtlasRows rows = font.takeChangedRows(); rows.count > 0) {
    glBindTexture(GL_TEXTURE_2D, atlas_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, rows.first, font.atlasWidth(), rows.count, GL_RED,
                    GL_UNSIGNED_BYTE,
                    font.atlas().data() + static_cast<std::ptrdiff_t>(rows.first) *
                                              static_cast<std::ptrdiff_t>(font.atlasWidth()));
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glBindTexture(GL_TEXTURE_2D, 0);
  }
  const std::size_t labelBytes = frame.labels.size() * sizeof(TextVertex);
  const std::size_t uiBytes = frame.ui.size() * sizeof(TextVertex);
  ensureQuads((frame.labels.size() + frame.ui.size()) / 4);
  glBindBuffer(GL_ARRAY_BUFFER, vertices_);
  if (labelBytes + uiBytes > vertexCapacity_) {
    vertexCapacity_ = std::max(labelBytes + uiBytes, vertexCapacity_ * 2);
  }
  // A fresh store each frame so that the driver need not wait for the last frame's draws.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexCapacity_), nullptr, GL_STREAM_DRAW);
  if (labelBytes > 0) {
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(labelBytes), frame.labels.data());
  }
  if (uiBytes > 0) {
    glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(labelBytes),
                    static_cast<GLsizeiptr>(uiBytes), frame.ui.data());
  }
}

void GlTextPass::drawQuads(std::size_t firstQuad, std::size_t quads) const {
  glUseProgram(program_);
  glActiveTexture(GL_TEXTURE0 + kAtlasUnit);
  glBindTexture(GL_TEXTURE_2D, atlas_);
  glUniform1i(atlasSampler_, kAtlasUnit);
  glBindVertexArray(vao_);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_INT,
                 byteOffset(firstQuad * 6 * sizeof(std::uint32_t)));
  glBindVertexArray(0);
  glActiveTexture(GL_TEXTURE0);
}

void GlTextPass::drawLabels(const FrameData& frame) {
  if (frame.labels.empty()) {
    return;
  }
  glUseProgram(program_);
  glUniformMatrix4fv(viewProjection_, 1, GL_FALSE, &frame.viewProjection[0][0]);
  glUniform3fv(cameraPosition_, 1, &frame.cameraPosition[0]);
  glUniform4fv(fogColor_, 1, &frame.fogColor[0]);
  glUniform3f(fog_, frame.fogStart, frame.fogEnd, frame.fog ? 1.0f : 0.0f);
  // Pulled toward the eye in text.vert rather than by a polygon offset: a
  // software rasteriser builds a routine per offset, and without one the
  // labels' triangles are set up by the same routine as the meshes'.
  glUniform1f(towardEye_, kLabelTowardEye);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  drawQuads(0, frame.labels.size() / 4);
  checkGl("the label pass");
}

void GlTextPass::drawUi(const FrameData& frame) {
  if (frame.ui.empty()) {
    return;
  }
  Mat4 pixels = glm::ortho(0.0f, static_cast<float>(frame.width), 0.0f,
                           static_cast<float>(frame.height), -1.0f, 1.0f);
  // Every quad on the near plane: depth 0, which no depth in the buffer is
  // below, so the labels' test (less or equal, no writes) passes it
  // everywhere and the interface is drawn in the same state as the labels: a
  // software rasteriser then builds one routine for both at the first frame.
  pixels[2][2] = 0.0f;
  pixels[3][2] = -1.0f;
  glUseProgram(program_);
  glUniformMatrix4fv(viewProjection_, 1, GL_FALSE, &pixels[0][0]);
  glUniform1f(towardEye_, 0.0f);
  glUniform3f(fog_, 0.0f, 1.0f, 0.0f);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  drawQuads(frame.labels.size() / 4, frame.ui.size() / 4);
  checkGl("the interface pass");
}

}  // namespace platform::gl
