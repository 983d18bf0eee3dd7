#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "platform/input/Screen.h"
#include "platform/render/FrameData.h"
#include "platform/render/SdfFont.h"
#include "platform/render/UiDrawList.h"

namespace platform {

class Scene;
class Mesh;
class TextLabel;

/// Turns a scene into FrameData: the main camera's view, the light and its
/// shadow box, the visible renderers grouped by mesh, the see-through ones
/// sorted far to near, the triangles of trails and particles, the glyphs of
/// world labels far to near (none above a WorldLabelCeiling), and the user
/// interface on top. Shared by every
/// backend, so what a backend draws can be checked without one.
class FrameBuilder {
 public:
  /// The shadow map's side in pixels: the filtered shadows of the narrow
  /// track look the same as at twice the size, for a quarter of the memory
  /// and of the clearing every frame.
  static constexpr int kShadowMapSize = 1024;

  /// Pixels on a side of the shadow map; the shadow box snaps to its texels
  /// so that shadows do not shimmer as the camera moves.
  explicit FrameBuilder(int shadowMapSize = kShadowMapSize) : shadowMapSize_(shadowMapSize) {}

  /// The font of labels and interface texts; without one, no text is built.
  /// The font must outlive the builder's use of it.
  void setFont(const SdfFont* font) noexcept { font_ = font; }
  [[nodiscard]] const SdfFont* font() const noexcept { return font_; }

  /// Builds a frame for a drawable of the screen's size, the interface inside
  /// its safe margins.
  void build(const Scene& scene, const Screen& screen, FrameData& out);
  /// The same for a screen without safe margins.
  void build(const Scene& scene, int width, int height, FrameData& out) {
    build(scene, Screen{width, height, Vec4(0.0f)}, out);
  }

  /// The interface layout of the last frame built.
  [[nodiscard]] const UiLayout& uiLayout() const noexcept { return ui_.layout(); }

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

  void reserve(FrameData& out);
  void setView(const Scene& scene, FrameData& out);
  void collect(const Scene& scene, FrameData& out);
  void group(FrameData& out);
  void addTrails(const Scene& scene, FrameData& out);
  void addParticles(const Scene& scene, FrameData& out);
  void addLabels(const Scene& scene, FrameData& out);

  int shadowMapSize_;
  Vec4 frustum_[6]{};
  Vec4 shadowBox_[6]{};
  Vec3 cameraRight_{1.0f, 0.0f, 0.0f};
  Vec3 cameraUp_{0.0f, 1.0f, 0.0f};
  /// An opaque item's place in the draw order, sorted without reaching into
  /// the items: by mesh, lit before unlit, then in the order collected.
  struct MeshKey {
    const Mesh* mesh;
    std::uint32_t rank;  ///< unlit in the top bit, the item's index below it
  };

  std::vector<Item> items_;
  std::vector<std::uint32_t> order_;
  std::vector<MeshKey> keys_;

  struct LabelItem {
    const TextLabel* label;
    float depth;
    float strength;  ///< 0 to 1: faded under a WorldLabelCeiling
  };
  /// Where world labels must stay under this frame, in screen pixels from the
  /// bottom, and over how many pixels below it they fade in; none: infinite.
  struct LabelCeiling {
    float bottom;
    float fade;
  };
  [[nodiscard]] LabelCeiling labelCeiling(const Scene& scene) const noexcept;
  const SdfFont* font_ = nullptr;
  std::vector<LabelItem> labelOrder_;
  std::vector<GlyphQuad> glyphs_;
  UiDrawList ui_;
};

}  // namespace platform
