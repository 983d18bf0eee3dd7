#include "platform/render/gl/GlRenderBackend.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <filesystem>
#include <span>
#include <vector>

#include "platform/core/Assert.h"
#include "platform/render/Image.h"
#include "platform/render/Mesh.h"
#include "platform/render/SdfFont.h"
#include "platform/render/SdfFontCache.h"
#include "platform/render/gl/Gl.h"
#include "platform/render/gl/GlShader.h"
#include "platform/render/gl/GlTextPass.h"
#include "platform/render/gl/GlVertexLayout.h"

namespace platform::gl {

namespace {

// Attribute slots shared by the shaders (layout locations).
constexpr GLuint kPosition = 0;
constexpr GLuint kNormal = 1;
constexpr GLuint kBone = 2;
constexpr GLuint kModel = 3;  // four columns: 3, 4, 5, 6
constexpr GLuint kColor = 7;
constexpr GLuint kSpriteUv = 1;
constexpr GLuint kSpriteColor = 2;

// Bumped for every backend, so that a mesh uploaded by an earlier backend
// (another context) is uploaded again rather than drawn with dead buffers.
std::uint64_t nextBackendId = 1;

struct GlMesh final : MeshGpuData {
  GLuint vao = 0;
  GLuint vertexBuffer = 0;
  GLuint indexBuffer = 0;
  GLsizei indexCount = 0;
  std::uint64_t backendId = 0;
  std::shared_ptr<const bool> contextAlive;

  ~GlMesh() override {
    if (contextAlive != nullptr && *contextAlive) {
      glDeleteVertexArrays(1, &vao);
      glDeleteBuffers(1, &vertexBuffer);
      glDeleteBuffers(1, &indexBuffer);
    }
  }
};

// A buffer refilled every frame; it grows to the largest frame seen and stays.
struct StreamBuffer {
  GLuint id = 0;
  std::size_t capacity = 0;

  void upload(const void* data, std::size_t bytes, GLenum target = GL_ARRAY_BUFFER) {
    glBindBuffer(target, id);
    if (bytes > capacity) {
      capacity = std::max(bytes, capacity * 2);
    }
    // A fresh store each frame so that the driver need not wait for the last frame's draws.
    glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    if (bytes > 0) {
      glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
    }
  }
};

struct Program {
  GLuint id = 0;
  GLint viewProjection = -1;
  GLint shadowMatrix = -1;
  GLint bones = -1;
  GLint skinned = -1;
  GLint cameraPosition = -1;
  GLint lightDirection = -1;
  GLint lightColor = -1;
  GLint ambient = -1;
  GLint fogColor = -1;
  GLint fog = -1;
  GLint shadowMap = -1;
  GLint shadowStrength = -1;
  GLint shadowTexel = -1;
  GLint unlit = -1;

  void locate() {
    viewProjection = glGetUniformLocation(id, "u_viewProjection");
    shadowMatrix = glGetUniformLocation(id, "u_shadowMatrix");
    bones = glGetUniformLocation(id, "u_bones");
    skinned = glGetUniformLocation(id, "u_skinned");
    cameraPosition = glGetUniformLocation(id, "u_cameraPosition");
    lightDirection = glGetUniformLocation(id, "u_lightDirection");
    lightColor = glGetUniformLocation(id, "u_lightColor");
    ambient = glGetUniformLocation(id, "u_ambient");
    fogColor = glGetUniformLocation(id, "u_fogColor");
    fog = glGetUniformLocation(id, "u_fog");
    shadowMap = glGetUniformLocation(id, "u_shadowMap");
    shadowStrength = glGetUniformLocation(id, "u_shadowStrength");
    shadowTexel = glGetUniformLocation(id, "u_shadowTexel");
    unlit = glGetUniformLocation(id, "u_unlit");
  }
};

}  // namespace

struct GlRenderBackend::State {
  std::uint64_t id = nextBackendId++;
  std::shared_ptr<bool> contextAlive = std::make_shared<bool>(true);
  Program mesh;
  Program sprite;
  PendingProgram pendingMesh;
  PendingProgram pendingSprite;
  bool setUp = false;  // the driver's answers on the programs and the framebuffer looked at
  StreamBuffer instances;
  StreamBuffer sprites;
  StreamBuffer spriteIndices;
  GLuint spriteVao = 0;
  GLuint shadowTexture = 0;
  GLuint stillTexture = 0;  // a 1x1 map made like the shadow map, never drawn to
  bool warmPassesOnFirstFrame = false;
  bool warmed = false;
  GLuint shadowFramebuffer = 0;
  int shadowMapSize = FrameBuilder::kShadowMapSize;
  int lastWidth = 0;
  int lastHeight = 0;
  std::unique_ptr<SdfFont> font;
  std::unique_ptr<GlTextPass> text;
  ProgramCacheReport programCache;

  ~State() {
    text.reset();
    for (Program* p : {&mesh, &sprite}) {
      glDeleteProgram(p->id);
    }
    glDeleteBuffers(1, &instances.id);
    glDeleteBuffers(1, &sprites.id);
    glDeleteBuffers(1, &spriteIndices.id);
    glDeleteVertexArrays(1, &spriteVao);
    glDeleteTextures(1, &shadowTexture);
    glDeleteTextures(1, &stillTexture);
    glDeleteFramebuffers(1, &shadowFramebuffer);
    *contextAlive = false;
  }

  bool link(Program& program, PendingProgram& pending, std::string& error) {
    ProgramCacheUse use = ProgramCacheUse::NotKept;
    program.id = finishProgram(pending, error, &use);
    if (program.id == 0) {
      return false;
    }
    programCache.count(use);
    program.locate();
    return true;
  }

  // The programs' links and the shadow map's framebuffer, as the driver answers.
  bool checkScenePasses(std::string& error) {
    if (!link(mesh, pendingMesh, error) || !link(sprite, pendingSprite, error)) {
      return false;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
      error = "cannot make the shadow map's framebuffer";
      return false;
    }
    return true;
  }

  static void makeDepthMap(GLuint& texture, int size) {
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // 16 bits tell depths apart far finer than the shadow test's bias (mesh.frag), in
    // half the memory of 24: half the texels to clear and to write every frame.
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_DEPTH_COMPONENT16, size, size);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  }

  // Its completeness is looked at in checkScenePasses.
  void makeShadowMap() {
    makeDepthMap(stillTexture, 1);
    makeDepthMap(shadowTexture, shadowMapSize);
    glGenFramebuffers(1, &shadowFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture, 0);
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }

  void makeSpriteVao() {
    glGenBuffers(1, &sprites.id);
    glGenBuffers(1, &spriteIndices.id);
    glGenVertexArrays(1, &spriteVao);
    glBindVertexArray(spriteVao);
    glBindBuffer(GL_ARRAY_BUFFER, sprites.id);
    constexpr auto stride = static_cast<GLsizei>(sizeof(SpriteVertex));
    vertexAttribute(kPosition, 3, GL_FLOAT, stride, offsetof(SpriteVertex, position));
    vertexAttribute(kSpriteUv, 2, GL_FLOAT, stride, offsetof(SpriteVertex, uv));
    vertexAttribute(kSpriteColor, 4, GL_UNSIGNED_BYTE, stride, offsetof(SpriteVertex, color));
    glBindVertexArray(0);
  }

  GlMesh& meshBuffers(const Mesh& source) {
    auto* existing = static_cast<GlMesh*>(source.gpuData());
    if (existing != nullptr && existing->backendId == id &&
        existing->uploadedRevision == source.revision()) {
      return *existing;
    }
    auto uploaded = std::make_unique<GlMesh>();
    GlMesh& m = *uploaded;
    m.backendId = id;
    m.contextAlive = contextAlive;
    m.uploadedRevision = source.revision();
    m.indexCount = static_cast<GLsizei>(source.indices().size());
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vertexBuffer);
    glGenBuffers(1, &m.indexBuffer);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(source.vertices().size_bytes()),
                 source.vertices().data(), GL_STATIC_DRAW);
    constexpr auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
    vertexAttribute(kPosition, 3, GL_FLOAT, stride, offsetof(MeshVertex, position));
    vertexAttribute(kNormal, 3, GL_FLOAT, stride, offsetof(MeshVertex, normal));
    vertexAttribute(kBone, 1, GL_FLOAT, stride, offsetof(MeshVertex, bone));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(source.indices().size_bytes()),
                 source.indices().data(), GL_STATIC_DRAW);
    // The per-copy attributes (model columns, colour) come from the instance
    // buffer; each batch points them at its own range.
    for (GLuint i = 0; i < 5; ++i) {
      glEnableVertexAttribArray(kModel + i);
      glVertexAttribDivisor(kModel + i, 1);
    }
    glBindVertexArray(0);
    source.setGpuData(std::move(uploaded));
    return m;
  }

  // Points the per-copy attributes of the bound vertex array at one batch.
  void pointInstances(std::uint32_t firstInstance) const {
    glBindBuffer(GL_ARRAY_BUFFER, instances.id);
    constexpr auto stride = static_cast<GLsizei>(sizeof(InstanceData));
    const std::size_t base = static_cast<std::size_t>(firstInstance) * sizeof(InstanceData);
    for (GLuint column = 0; column < 4; ++column) {
      glVertexAttribPointer(
          kModel + column, 4, GL_FLOAT, GL_FALSE, stride,
          byteOffset(base + offsetof(InstanceData, model) + column * sizeof(Vec4)));
    }
    glVertexAttribPointer(kColor, 4, GL_FLOAT, GL_FALSE, stride,
                          byteOffset(base + offsetof(InstanceData, color)));
  }

  void drawBatches(std::span<const DrawBatch> batches, const std::vector<Mat4>& bones,
                   Program& program, bool setUnlit) {
    glUseProgram(program.id);
    // Plain and skinned batches share the program; the switch is a uniform.
    int skinnedNow = -1;
    for (const DrawBatch& batch : batches) {
      const bool isSkinned = batch.firstBone != DrawBatch::kNoBones;
      if (skinnedNow != static_cast<int>(isSkinned)) {
        glUniform1i(program.skinned, isSkinned ? 1 : 0);
        skinnedNow = static_cast<int>(isSkinned);
      }
      if (isSkinned) {
        const auto count = static_cast<GLsizei>(
            std::min(batch.mesh->bones().size(), static_cast<std::size_t>(Mesh::kMaxBones)));
        glUniformMatrix4fv(program.bones, count, GL_FALSE, &bones[batch.firstBone][0][0]);
      }
      if (setUnlit) {
        glUniform1f(program.unlit, batch.unlit ? 1.0f : 0.0f);
      }
      GlMesh& m = meshBuffers(*batch.mesh);
      glBindVertexArray(m.vao);
      pointInstances(batch.firstInstance);
      glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr,
                              static_cast<GLsizei>(batch.instanceCount));
    }
    glBindVertexArray(0);
  }

  void setFrameUniforms(Program& p, const FrameData& frame) const {
    glUseProgram(p.id);
    glUniformMatrix4fv(p.viewProjection, 1, GL_FALSE, &frame.viewProjection[0][0]);
    glUniformMatrix4fv(p.shadowMatrix, 1, GL_FALSE, &frame.shadowViewProjection[0][0]);
    glUniform3fv(p.cameraPosition, 1, &frame.cameraPosition[0]);
    glUniform3fv(p.lightDirection, 1, &frame.lightDirection[0]);
    glUniform3fv(p.lightColor, 1, &frame.lightColor[0]);
    glUniform3fv(p.ambient, 1, &frame.ambientColor[0]);
    glUniform4fv(p.fogColor, 1, &frame.fogColor[0]);
    glUniform3f(p.fog, frame.fogStart, frame.fogEnd, frame.fog ? 1.0f : 0.0f);
    glUniform1i(p.shadowMap, 0);
    glUniform1f(p.shadowStrength, frame.shadows ? frame.shadowStrength : 0.0f);
    const float texel = 1.0f / static_cast<float>(shadowMapSize);
    glUniform2f(p.shadowTexel, texel, texel);
  }
};

std::unique_ptr<SdfFont> GlRenderBackend::loadFont(const Settings& settings, std::string& error) {
  std::filesystem::path fontPath = settings.fontPath;
  if (fontPath.empty()) {
    const std::filesystem::path fontsDir =
        std::filesystem::path(settings.shaderDir).parent_path() / "fonts";
    fontPath = SdfFont::findLabelFont(fontsDir);
    if (fontPath.empty()) {
      error = SdfFont::missingLabelFontMessage(fontsDir);
      return nullptr;
    }
  }
  if (!settings.bakeGlyphsOnUse) {
    return SdfFont::loadCached(fontPath, settings.fontAtlasPath, error);
  }
  std::vector<unsigned char> baked;
  if (!settings.bakedGlyphsPath.empty() &&
      !sdf_cache::readFontFile(settings.bakedGlyphsPath, baked)) {
    baked.clear();
  }
  return SdfFont::load(fontPath, error, SdfFont::Bake::OnUse, baked);
}

std::unique_ptr<GlRenderBackend> GlRenderBackend::create(Settings settings, std::string& error) {
  auto state = std::make_unique<State>();
  state->shadowMapSize = std::max(settings.shadowMapSize, 16);
  state->warmPassesOnFirstFrame = settings.warmPassesOnFirstFrame;
  const std::string& dir = settings.shaderDir;
  const std::filesystem::path cache = settings.programCacheFolder;
  // Every program is asked for before any answer is looked at: the driver
  // compiles them all while the caller goes on.
  if (!startProgram(dir, "mesh", cache, state->pendingMesh, error) ||
      !startProgram(dir, "sprite", cache, state->pendingSprite, error)) {
    return nullptr;
  }
  state->makeShadowMap();
  state->font = settings.font != nullptr ? std::move(settings.font) : loadFont(settings, error);
  if (state->font == nullptr) {
    return nullptr;
  }
  // The text pass and the buffers are made while the driver compiles the
  // scene's programs; its answers are looked at last.
  state->text = GlTextPass::create(dir, *state->font, error, cache, &state->programCache,
                                   /*finishLater=*/true);
  if (state->text == nullptr) {
    return nullptr;
  }
  glGenBuffers(1, &state->instances.id);
  state->makeSpriteVao();
  checkGl("setting up the GL backend");
  const int shadowMapSize = state->shadowMapSize;
  std::unique_ptr<GlRenderBackend> backend(new GlRenderBackend(std::move(state), shadowMapSize));
  if (!settings.checkSetupLater && !backend->checkSetup(error)) {
    return nullptr;
  }
  return backend;
}

bool GlRenderBackend::checkSetup(std::string& error) {
  State& s = *state_;
  if (s.setUp) {
    return true;
  }
  if (!s.checkScenePasses(error) || !s.text->finish(error, &s.programCache)) {
    return false;
  }
  s.setUp = true;
  return true;
}

GlRenderBackend::GlRenderBackend(std::unique_ptr<State> state, int shadowMapSize)
    : state_(std::move(state)), builder_(shadowMapSize) {
  builder_.setFont(state_->font.get());
}

GlRenderBackend::~GlRenderBackend() = default;

const ProgramCacheReport& GlRenderBackend::programCache() const noexcept {
  return state_->programCache;
}

void GlRenderBackend::drawFrame(const Scene& scene, const Screen& screen) {
  builder_.build(scene, screen, frame_);
  // The glyphs no text has shown yet, a few a frame once the first frame is
  // on the screen: from the third, as a browser takes the first to the screen
  // only once the second has been drawn.
  if (framesBuilt_++ > 1 && !state_->font->fullyBaked()) {
    state_->font->bakeSome(kGlyphsBakedPerFrame);
  }
  draw(frame_);
}

void GlRenderBackend::draw(const FrameData& frame) {
  State& s = *state_;
  SR_ASSERT(s.setUp, "checkSetup answers before the first frame is drawn");
  s.lastWidth = frame.width;
  s.lastHeight = frame.height;
  s.instances.upload(frame.instances.data(), frame.instances.size() * sizeof(InstanceData));

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  // Triangles wind counter-clockwise seen from outside in a left-handed world,
  // which puts them clockwise on screen: x right, y up, no mirror on the way.
  glFrontFace(GL_CW);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);

  const bool shadows = frame.hasCamera && frame.shadows;
  if (shadows) {
    glBindFramebuffer(GL_FRAMEBUFFER, s.shadowFramebuffer);
    glViewport(0, 0, s.shadowMapSize, s.shadowMapSize);
    glClear(GL_DEPTH_BUFFER_BIT);
    // Back faces into the map: the lit front faces then do not shadow themselves.
    glCullFace(GL_FRONT);
    // The mesh program, seen from the light: the map keeps only depth, so its
    // colour goes nowhere, and the map is not read while it is drawn (no
    // shadow taps, and no texture on their unit). One program for both
    // passes: a software rasteriser builds its per-program routines once.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glUseProgram(s.mesh.id);
    glUniformMatrix4fv(s.mesh.viewProjection, 1, GL_FALSE, &frame.shadowViewProjection[0][0]);
    glUniform1f(s.mesh.shadowStrength, 0.0f);
    s.drawBatches(frame.shadowCasters, frame.bones, s.mesh, false);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    checkGl("the shadow pass");
    if (s.warmPassesOnFirstFrame && !s.warmed) {
      s.warmed = true;
      warmScenePasses(frame);
    }
  }

  glViewport(0, 0, frame.width, frame.height);
  glCullFace(GL_BACK);
  glClearColor(frame.clearColor.x, frame.clearColor.y, frame.clearColor.z, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  s.text->upload(*s.font, frame);
  if (frame.hasCamera) {
    drawScene(frame);
  }
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // The depth test stays as the labels had it: the interface lies at the
  // nearest depth, where it passes everywhere.
  s.text->drawUi(frame);
  glEnable(GL_CULL_FACE);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

void GlRenderBackend::warmScenePasses(const FrameData& frame) {
  // Each pass after the shadow map's as drawScene and draw set it, but for
  // an empty scissor box, so that next to nothing is drawn, and a map made
  // like the shadow map in its place: sampling the shadow map would wait for
  // it to be drawn. Whatever a driver lets through, the frame's clear, which
  // comes next, wipes.
  State& s = *state_;
  glViewport(0, 0, frame.width, frame.height);
  glCullFace(GL_BACK);
  glEnable(GL_SCISSOR_TEST);
  glScissor(0, 0, 0, 0);
  s.text->upload(*s.font, frame);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, s.stillTexture);
  s.setFrameUniforms(s.mesh, frame);
  const auto first = [](const std::vector<DrawBatch>& batches) {
    return std::span<const DrawBatch>(batches.data(), batches.empty() ? 0 : 1);
  };
  s.drawBatches(first(frame.opaque), frame.bones, s.mesh, true);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  s.drawBatches(first(frame.transparent), frame.bones, s.mesh, true);
  s.text->drawLabels(frame);
  s.text->drawUi(frame);
  glDisable(GL_BLEND);
  glEnable(GL_CULL_FACE);
  glDepthMask(GL_TRUE);
  glDisable(GL_SCISSOR_TEST);
  glBindTexture(GL_TEXTURE_2D, s.shadowTexture);
}

void GlRenderBackend::drawScene(const FrameData& frame) {
  State& s = *state_;
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, s.shadowTexture);
  s.setFrameUniforms(s.mesh, frame);
  s.drawBatches(frame.opaque, frame.bones, s.mesh, true);
  checkGl("the opaque pass");

  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  s.drawBatches(frame.transparent, frame.bones, s.mesh, true);

  if (!frame.spriteIndices.empty()) {
    glDisable(GL_CULL_FACE);
    s.sprites.upload(frame.sprites.data(), frame.sprites.size() * sizeof(SpriteVertex));
    s.setFrameUniforms(s.sprite, frame);
    glBindVertexArray(s.spriteVao);
    // The vertex array keeps the index buffer bound to it.
    s.spriteIndices.upload(frame.spriteIndices.data(),
                           frame.spriteIndices.size() * sizeof(std::uint32_t),
                           GL_ELEMENT_ARRAY_BUFFER);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(frame.spriteIndices.size()), GL_UNSIGNED_INT,
                   nullptr);
    glBindVertexArray(0);
  }
  checkGl("the see-through pass");
  s.text->drawLabels(frame);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

void GlRenderBackend::finish() {
  glFinish();
}

bool GlRenderBackend::capture(Image& image) {
  const State& s = *state_;
  if (s.lastWidth <= 0 || s.lastHeight <= 0) {
    return false;
  }
  image.width = s.lastWidth;
  image.height = s.lastHeight;
  const std::size_t rowBytes = static_cast<std::size_t>(image.width) * 4;
  image.rgba.resize(rowBytes * static_cast<std::size_t>(image.height));
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
  checkGl("reading the frame back");
  // GL rows run bottom up; pictures top down.
  std::vector<std::uint8_t> row(rowBytes);
  for (int y = 0; y < image.height / 2; ++y) {
    std::uint8_t* top = image.rgba.data() + static_cast<std::size_t>(y) * rowBytes;
    std::uint8_t* bottom =
        image.rgba.data() + static_cast<std::size_t>(image.height - 1 - y) * rowBytes;
    std::copy(top, top + rowBytes, row.begin());
    std::copy(bottom, bottom + rowBytes, top);
    std::copy(row.begin(), row.end(), bottom);
  }
  return true;
}

}  // namespace platform::gl
