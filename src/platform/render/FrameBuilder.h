#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/FrameData.h"

namespace platform {

class Scene;
class Mesh;

/// Turns a scene into FrameData: the main camera's view, the light and its
/// shadow box, the visible renderers grouped by mesh, the see-through ones
/// sorted far to near, and the triangles of trails and particles. Shared by
/// every backend, so what a backend draws can be checked without one.
class FrameBuilder {
 public:
  /// Pixels on a side of the shadow map; the shadow box snaps to its texels
  /// so that shadows do not shimmer as the camera moves.
  explicit FrameBuilder(int shadowMapSize = 2048) : shadowMapSize_(shadowMapSize) {}

  void build(const Scene& scene, int width, int height, FrameData& out);

 private:
  struct Item {
    const Mesh* mesh;
    Mat4 model;
    Vec4 color;
    float depth;
    std::uint32_t firstBone;
    bool unlit;
    bool transparent;
    bool visible;
    bool casts;
  };

  void setView(const Scene& scene, FrameData& out);
  void collect(const Scene& scene, FrameData& out);
  void group(FrameData& out);
  void addTrails(const Scene& scene, FrameData& out);
  void addParticles(const Scene& scene, FrameData& out);

  int shadowMapSize_;
  Vec4 frustum_[6]{};
  Vec4 shadowBox_[6]{};
  Vec3 cameraRight_{1.0f, 0.0f, 0.0f};
  Vec3 cameraUp_{0.0f, 1.0f, 0.0f};
  std::vector<Item> items_;
  std::vector<std::uint32_t> order_;
};

}  // namespace platform
