#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "platform/render/FrameBuilder.h"
#include "platform/render/FrameData.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/SdfFont.h"
#include "platform/render/gl/GlProgramCache.h"

namespace platform::gl {

/// Draws scenes with OpenGL ES 3.0 into the current context's default
/// framebuffer: a window, or SDL's offscreen drawable.
///
/// What it does, in order, each frame:
/// - builds the frame on the CPU (FrameBuilder), uploading meshes the first
///   time they are seen (and again only when they change);
/// - a shadow pass into a depth map from the light, when the light casts shadows;
/// - opaque meshes, one instanced draw per mesh, then see-through meshes far
///   to near, then trails and particles in one draw, then world labels;
/// - lighting: sun plus ambient, soft shadow taps, distance fog;
/// - the user interface over everything, in one draw (GlTextPass).
/// No allocation once its buffers have grown to the scene's size.
class GlRenderBackend final : public RenderBackend {
 public:
  struct Settings {
    /// Folder of mesh.vert, mesh.frag, sprite.vert, sprite.frag, text.vert,
    /// text.frag.
    std::string shaderDir;
    int shadowMapSize = FrameBuilder::kShadowMapSize;
    /// The label font; empty: SdfFont::findLabelFont, looking first in the
    /// fonts folder beside the shader folder.
    std::string fontPath{};
    /// Where the font's baked atlas is kept between starts (SdfFont::loadCached);
    /// empty: baked at every start.
    std::string fontAtlasPath{};
    /// Bakes each glyph when text first shows it, and the rest a few a frame
    /// from the third frame on (SdfFont::Bake::OnUse), instead of all before
    /// the first frame; no atlas file is read or written. For a quick start
    /// where no atlas is kept (a browser).
    bool bakeGlyphsOnUse = false;
    /// With bakeGlyphsOnUse: a file of glyphs baked ahead for this font
    /// (SdfFont::bakedGlyphs), taken in at load so that text bakes none of
    /// them and the kerning is not looked up; a missing file or one that does
    /// not match the font is passed over.
    std::string bakedGlyphsPath{};
    /// Where linked shader programs are kept between starts (buildProgram);
    /// empty: linked from source at every start.
    std::string programCacheFolder{};
    /// create asks the driver for the shader programs and the shadow map's
    /// framebuffer and returns without waiting for its answers; checkSetup
    /// waits for them and must answer true before the first frame. For a
    /// browser, whose GPU process then compiles while the page loads the
    /// scene: each answer looked at makes the page wait for that process.
    bool checkSetupLater = false;
    /// On the first frame with a shadow map, draws each later pass once
    /// while the map is drawn, scissored to nothing and before the frame's
    /// clear: a driver that builds its routines for a pipeline at its first
    /// draw (a software rasteriser) builds them then, where it would
    /// otherwise first wait for the map. The picture is the same.
    bool warmPassesOnFirstFrame = false;
    /// The label font, loaded ahead (loadFont, which needs no GL, on another
    /// thread while the window opens); null: create loads it.
    std::unique_ptr<SdfFont> font{};
  };

  /// The label font as `settings` asks for it (its path, atlas file and
  /// bake); needs no GL. Null with the reason in `error` when it is missing
  /// or unreadable.
  [[nodiscard]] static std::unique_ptr<SdfFont> loadFont(const Settings& settings,
                                                         std::string& error);
  /// Needs a current OpenGL ES 3.0 context (a GlWindow), which must outlive
  /// the backend: GL's functions are the context's driver's; reads the font's
  /// atlas, or bakes it. Null with the reason in `error` when a shader file is missing or
  /// does not compile (with Settings::checkSetupLater, checkSetup tells the
  /// latter), or the font is missing or unreadable.
  [[nodiscard]] static std::unique_ptr<GlRenderBackend> create(Settings settings,
                                                               std::string& error);
  /// With Settings::checkSetupLater: waits for the driver's answers on what
  /// create asked for; false with the reason in `error` (the compiler's or
  /// linker's words, a framebuffer it refused), and the backend must not
  /// draw. True at once when create has looked already.
  bool checkSetup(std::string& error);
  ~GlRenderBackend() override;
  GlRenderBackend(const GlRenderBackend&) = delete;
  GlRenderBackend& operator=(const GlRenderBackend&) = delete;

  using RenderBackend::drawFrame;
  [[nodiscard]] std::string_view name() const noexcept override { return "gl"; }
  void drawFrame(const Scene& scene, const Screen& screen) override;
  /// Reads the pixels of the frame last drawn (before the window swaps).
  bool capture(Image& image) override;

  /// Draws a frame already built; drawFrame is build + draw.
  void draw(const FrameData& frame);
  /// Waits until the GPU has drawn everything asked of it (for timing).
  void finish();
  /// The frame last built by drawFrame.
  [[nodiscard]] const FrameData& lastFrame() const noexcept { return frame_; }
  /// How the shader programs came to be linked (Settings::programCacheFolder).
  [[nodiscard]] const ProgramCacheReport& programCache() const noexcept;
  /// The builder of drawFrame, with its font and last interface layout.
  [[nodiscard]] const FrameBuilder& builder() const noexcept { return builder_; }

 private:
  struct State;
  /// With Settings::bakeGlyphsOnUse, from the third frame: a glyph's bake
  /// takes about 1.3 ms in a browser on a desktop, so a few keep a frame smooth.
  static constexpr std::size_t kGlyphsBakedPerFrame = 2;

  explicit GlRenderBackend(std::unique_ptr<State> state, int shadowMapSize);
  void drawScene(const FrameData& frame);
  /// Settings::warmPassesOnFirstFrame, right after the shadow pass.
  void warmScenePasses(const FrameData& frame);

  std::unique_ptr<State> state_;
  FrameBuilder builder_;
  FrameData frame_;
  long framesBuilt_ = 0;
};

}  // namespace platform::gl
