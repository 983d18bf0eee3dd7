#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

namespace platform {

class Mesh;

/// One drawn copy of a mesh: where it stands and its colour.
struct InstanceData {
  Mat4 model{1.0f};
  Vec4 color{1.0f};
};

/// Copies of one mesh drawn together, `instanceCount` entries of
/// FrameData::instances from `firstInstance`.
struct DrawBatch {
  const Mesh* mesh = nullptr;
  std::uint32_t firstInstance = 0;
  std::uint32_t instanceCount = 0;
  /// First of the mesh's bone matrices in FrameData::bones, or kNoBones.
  std::uint32_t firstBone = kNoBones;
  bool unlit = false;

  static constexpr std::uint32_t kNoBones = 0xffffffffu;
};

/// A corner of a camera-facing trail or particle triangle. uv runs from -1 to
/// 1 across the shape, so its length is 1 at the soft edge.
struct SpriteVertex {
  Vec3 position{0.0f};
  Vec2 uv{0.0f};
  std::uint32_t color = 0xffffffffu;  ///< RGBA, 8 bits each, red in the lowest byte
};

/// A corner of a glyph of text or of a flat user-interface quad, four to a
/// quad: bottom left, bottom right, top right, top left. Both sample the font
/// atlas; flat quads sample its solid texels.
struct TextVertex {
  Vec3 position{0.0f};  ///< world units for labels; screen pixels (z = 0) for the interface
  Vec2 uv{0.0f};
  std::uint32_t color = 0xffffffffu;         ///< as SpriteVertex::color
  std::uint32_t outlineColor = 0xff000000u;  ///< as SpriteVertex::color
  /// The atlas value where the outline ends: 0.5 draws none, lower is wider.
  float outlineEdge = 0.5f;
};

/// Everything one frame draws, built on the CPU from the scene and handed to
/// a backend. Built into the same vectors every frame, so once they have
/// grown to the scene's size a frame allocates nothing.
struct FrameData {
  int width = 0;
  int height = 0;
  bool hasCamera = false;

  Mat4 view{1.0f};
  Mat4 projection{1.0f};
  Mat4 viewProjection{1.0f};
  Vec3 cameraPosition{0.0f};
  Vec4 clearColor{0.0f, 0.0f, 0.0f, 1.0f};
  bool fog = false;
  Vec4 fogColor{1.0f};
  float fogStart = 0.0f;
  float fogEnd = 1.0f;

  Vec3 lightDirection{0.0f, -1.0f, 0.0f};  ///< the way the light travels
  Vec3 lightColor{1.0f};
  Vec3 ambientColor{0.5f};
  bool shadows = false;
  float shadowStrength = 0.0f;
  Mat4 shadowViewProjection{1.0f};

  std::vector<InstanceData> instances;
  std::vector<DrawBatch> opaque;         ///< grouped by mesh
  std::vector<DrawBatch> shadowCasters;  ///< grouped by mesh
  std::vector<DrawBatch> transparent;    ///< far to near
  std::vector<Mat4> bones;
  std::vector<SpriteVertex> sprites;         ///< trails, then particles
  std::vector<std::uint32_t> spriteIndices;  ///< three per triangle, into sprites
  std::vector<TextVertex> labels;            ///< world labels, far to near, four per quad
  /// The user interface over everything, in screen pixels from the bottom
  /// left, in drawing order, four per quad. Drawn even without a camera.
  std::vector<TextVertex> ui;

  // What the builder saw, for tests and tools.
  std::uint32_t drawnRenderers = 0;
  std::uint32_t culledRenderers = 0;
  std::uint32_t drawnLabels = 0;
  std::uint32_t culledLabels = 0;
};

}  // namespace platform
