#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/FrameData.h"
#include "platform/render/SdfFont.h"
#include "platform/render/gl/Gl.h"
#include "platform/render/gl/GlProgramCache.h"
#include "platform/render/gl/GlShader.h"

namespace platform::gl {

/// Draws the quads of FrameData::labels and FrameData::ui with the font's
/// distance-field atlas (shaders text.vert, text.frag): glyphs with a soft
/// edge of about a pixel at any size and an outline, flat quads from the
/// atlas's solid texels. Both lists share one vertex buffer and one index
/// buffer of quads, which grow to the largest frame and stay.
class GlTextPass {
 public:
  /// Needs the current GL context; null with the reason in `error` when the
  /// shaders are missing or do not compile.
  /// With a `programCache` folder its program is kept there (buildProgram),
  /// and counted in `report`.
  /// With `finishLater`, the driver's answer on the program is left for
  /// `finish` (startProgram), which must then be called before the first draw.
  [[nodiscard]] static std::unique_ptr<GlTextPass> create(
      const std::string& shaderDir, const SdfFont& font, std::string& error,
      const std::filesystem::path& programCache = {}, ProgramCacheReport* report = nullptr,
      bool finishLater = false);
  /// Waits for the driver's answer on the program create asked for; false
  /// with the compiler's words in `error`. Nothing to do the second time.
  bool finish(std::string& error, ProgramCacheReport* report = nullptr);
  ~GlTextPass();
  GlTextPass(const GlTextPass&) = delete;
  GlTextPass& operator=(const GlTextPass&) = delete;

  /// Puts the atlas rows that `font` baked since the last call into the
  /// atlas texture, and both lists of the frame into the vertex buffer;
  /// first, every frame.
  void upload(const SdfFont& font, const FrameData& frame);
  /// World labels over the scene: tested against its depth without writing
  /// it, both sides shown, fogged. The caller has blending on.
  void drawLabels(const FrameData& frame);
  /// The interface over everything, in screen pixels, at the nearest depth
  /// and without writing it. The caller has blending on and the depth test
  /// off or as the labels have it (less or equal).
  void drawUi(const FrameData& frame);

 private:
  GlTextPass() = default;
  void ensureQuads(std::size_t quads);
  void drawQuads(std::size_t firstQuad, std::size_t quads) const;

  PendingProgram pending_;
  GLuint program_ = 0;
  GLint viewProjection_ = -1;
  GLint cameraPosition_ = -1;
  GLint towardEye_ = -1;
  GLint fogColor_ = -1;
  GLint fog_ = -1;
  GLint atlasSampler_ = -1;
  GLuint atlas_ = 0;
  GLuint vao_ = 0;
  GLuint vertices_ = 0;
  GLuint indices_ = 0;
  std::size_t vertexCapacity_ = 0;  ///< bytes
  std::size_t quadCapacity_ = 0;
  std::vector<std::uint32_t> indexScratch_;
};

}  // namespace platform::gl
