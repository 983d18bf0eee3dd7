/*
 * Turns a scene into the flat lists that one frame is drawn from: instances and batches, bone
 * matrices, sprite triangles, label glyphs and the interface. The interface is built first, then
 * setView() leaves the frustum, shadow box and camera axes in members that the later steps read.
 * Renderers are culled into items_, which group() sorts into batches, while trails, particles and
 * labels write their vertices directly. Lists are cleared but keep their memory, so a steady scene
 * soon stops growing them.
 */
#include "platform/render/FrameBuilder.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <limits>

#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/ColorPack.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/RibbonSides.h"
#include "platform/render/TextLabel.h"
#include "platform/render/TextQuads.h"
#include "platform/render/TrailRenderer.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/WorldLabelCeiling.h"

namespace platform {

namespace {

const Vec4 kNoCameraColor{0.08f, 0.08f, 0.1f, 1.0f};
const Vec3 kDefaultLightDirection = glm::normalize(Vec3(0.35f, -1.0f, 0.45f));

// The six planes of a view volume (x, y, z toward the inside, w the offset),
// from a matrix that maps it onto the cube from -1 to 1.
void extractPlanes(const Mat4& m, Vec4 (&planes)[6]) {
  // glm indexes by column first, so each of these gathers a row. A point is inside when -w <= x <=
  // w, and likewise for y and z, which makes row3 + row0 the plane for x >= -w.
  const Vec4 row0(m[0][0], m[1][0], m[2][0], m[3][0]);
  const Vec4 row1(m[0][1], m[1][1], m[2][1], m[3][1]);
  const Vec4 row2(m[0][2], m[1][2], m[2][2], m[3][2]);
  const Vec4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
  planes[0] = row3 + row0;
  planes[1] = row3 - row0;
  planes[2] = row3 + row1;
  planes[3] = row3 - row1;
  planes[4] = row3 + row2;
  planes[5] = row3 - row2;
  for (Vec4& p : planes) {
    const float length = glm::length(Vec3(p));
    // Unit normals make the plane equation a distance in world units, which the sphere test
    // compares with a radius. A plane without a normal is left as it is rather than divided by
    // zero.
    if (length > 0.0f) {
      p /= length;
    }
  }
}

// Rejects a sphere only when it lies wholly behind one plane. One just outside a corner may pass,
// which costs a needless draw but loses nothing visible.
bool sphereInside(const Vec4 (&planes)[6], const Vec3& center, float radius) {
  for (const Vec4& p : planes) {
    if (glm::dot(Vec3(p), center) + p.w < -radius) {
      return false;
    }
  }
  return true;
}

// The longest axis of the matrix, so that a scaled bounding radius still covers the mesh: scales
// of 1, 3 and 2 give 3. Lengths are compared squared to take a single root.
float maxScale(const Mat4& m) {
  const float x = glm::dot(Vec3(m[0]), Vec3(m[0]));
  const float y = glm::dot(Vec3(m[1]), Vec3(m[1]));
  const float z = glm::dot(Vec3(m[2]), Vec3(m[2]));
  return std::sqrt(std::max(x, std::max(y, z)));
}

// Two triangles, a0-a1-b1 and a0-b1-b0, over the four corners of a quad.
void quadIndices(std::uint32_t* out, std::uint32_t a0, std::uint32_t a1, std::uint32_t b0,
                 std::uint32_t b1) {
  out[0] = a0;
  out[1] = a1;
  out[2] = b1;
  out[3] = a0;
  out[4] = b1;
  out[5] = b0;
}

}  // namespace

void FrameBuilder::build(const Scene& scene, const Screen& screen, FrameData& out) {
  out.width = screen.width;
  out.height = screen.height;
  out.instances.clear();
  out.opaque.clear();
  out.shadowCasters.clear();
  out.transparent.clear();
  out.bones.clear();
  out.sprites.clear();
  out.spriteIndices.clear();
  out.labels.clear();
  out.drawnRenderers = 0;
  out.culledRenderers = 0;
  out.drawnLabels = 0;
  out.culledLabels = 0;
  items_.clear();
  // The capacity is zero only before the first build, so the lists are reserved once.
  if (items_.capacity() == 0) {
    reserve(out);
  }
  // Comes before the camera check so that the interface shows without a camera, and before
  // addLabels(), which reads this layout.
  ui_.build(scene, screen, font_, out.ui);
  setView(scene, out);
  // The scene lists are already empty here, but the view, light and fog fields still hold earlier
  // values.
  if (!out.hasCamera) {
    return;
  }
  collect(scene, out);
  group(out);
  addTrails(scene, out);
  addParticles(scene, out);
  addLabels(scene, out);
}

void FrameBuilder::reserve(FrameData& out) {
  // Room for a busy level from the first frame: lists that grow to a new
  // largest frame in the middle of play would allocate then.
  constexpr std::size_t kItems = 2048;
  items_.reserve(kItems);
  order_.reserve(kItems);
  keys_.reserve(kItems);
  // Twice the items, because one that is both visible and casting a shadow gets an instance for
  // each list.
  out.instances.reserve(2 * kItems);
  out.opaque.reserve(kItems);
  out.shadowCasters.reserve(kItems);
  out.transparent.reserve(kItems);
  // Trails and particles: four corners and six indices a particle.
  constexpr std::size_t kSprites = 2048;
  out.sprites.reserve(4 * kSprites);
  out.spriteIndices.reserve(6 * kSprites);
  // World labels (rings, blocks, members): four vertices a glyph.
  constexpr std::size_t kLabels = 512;
  constexpr std::size_t kLabelGlyphs = 4096;
  labelOrder_.reserve(kLabels);
  glyphs_.reserve(kLabelGlyphs);
  out.labels.reserve(4 * kLabelGlyphs);
}

void FrameBuilder::setView(const Scene& scene, FrameData& out) {
  const Camera* camera = Camera::main(scene);
  out.hasCamera = camera != nullptr;
  if (camera == nullptr) {
    out.clearColor = kNoCameraColor;
    return;
  }
  const float aspect =
      out.height > 0 ? static_cast<float>(out.width) / static_cast<float>(out.height) : 1.0f;
  const Transform& eye = camera->transform();
  out.view = camera->viewMatrix();
  out.projection = camera->projectionMatrix(aspect);
  out.viewProjection = out.projection * out.view;
  out.cameraPosition = eye.position();
  out.clearColor = camera->backgroundColor;
  // A fog range of zero or less turns the fog off.
  out.fog = camera->fog && camera->fogEnd > camera->fogStart;
  out.fogColor = camera->fogColor;
  out.fogStart = camera->fogStart;
  out.fogEnd = camera->fogEnd;
  // The matrix includes the view, so the planes come out in world space and world centres can be
  // tested against them directly.
  extractPlanes(out.viewProjection, frustum_);
  const Quat rotation = eye.rotation();
  cameraRight_ = rotation * kRight;
  cameraUp_ = rotation * kUp;

  const Light* light = Light::main(scene);
  // Without a light the scene still gets a slanted default one, but no shadows.
  if (light == nullptr) {
    out.lightDirection = kDefaultLightDirection;
    out.lightColor = Vec3(0.85f);
    out.ambientColor = Vec3(0.5f);
    out.shadows = false;
    return;
  }
  out.lightDirection = glm::normalize(light->direction());
  out.lightColor = Vec3(light->color) * light->intensity;
  out.ambientColor = Vec3(light->ambientColor);
  out.shadows = light->shadows && light->shadowStrength > 0.0f && light->shadowDistance > 0.0f;
  out.shadowStrength = std::clamp(light->shadowStrength, 0.0f, 1.0f);
  if (!out.shadows) {
    return;
  }
  // A box of shadowDistance on a side, a little ahead of the camera, seen
  // from the light.
  const float size = light->shadowDistance;
  // With a shadowDistance of 60 the centre is 27 ahead. When the light falls square to the view,
  // the box then reaches from 3 behind the camera to 57 ahead.
  const Vec3 center = out.cameraPosition + (rotation * kForward) * (size * 0.45f);
  // lookAt needs an up vector that is not parallel to the view direction, so a nearly vertical
  // light takes the forward axis.
  const Vec3 up = std::abs(out.lightDirection.y) > 0.99f ? kForward : kUp;
  // The eye stands 1.5 sizes back and the depth range is 3 sizes, which puts the centre in the
  // middle and catches casters up to 1.5 sizes toward the light.
  const Mat4 lightView = glm::lookAtLH(center - out.lightDirection * (size * 1.5f), center, up);
  Mat4 lightProjection =
      glm::orthoLH_NO(-size * 0.5f, size * 0.5f, -size * 0.5f, size * 0.5f, 0.0f, size * 3.0f);
  // Snap the box to whole shadow-map texels so that edges stay put as the camera moves.
  const Mat4 unsnapped = lightProjection * lightView;
  const float halfMap = static_cast<float>(shadowMapSize_) * 0.5f;
  // The world origin serves as the fixed point. If it lands on texel 100.3, the projection is
  // shifted by -0.3 texel, divided by half the map to get clip units. The projection is
  // orthographic, so adding to its translation moves the whole image equally.
  const Vec4 origin = unsnapped * Vec4(0.0f, 0.0f, 0.0f, 1.0f);
  const Vec2 texels = Vec2(origin) * halfMap;
  const Vec2 offset = (glm::round(texels) - texels) / halfMap;
  lightProjection[3][0] += offset.x;
  lightProjection[3][1] += offset.y;
  out.shadowViewProjection = lightProjection * lightView;
  // Taken after the snap, so that culling matches the box the shadow map really covers.
  extractPlanes(out.shadowViewProjection, shadowBox_);
}

void FrameBuilder::collect(const Scene& scene, FrameData& out) {
  const RenderWorld* world = RenderWorld::find(scene);
  if (world == nullptr) {
    return;
  }
  for (const MeshRenderer* renderer : world->renderers()) {
    const Mesh* mesh = renderer->mesh.get();
    if (mesh == nullptr || mesh->indices().empty()) {
      continue;
    }
    const Mat4& model = renderer->transform().worldMatrix();
    // A skinned mesh on a plain MeshRenderer has no pose to read and goes out without bones.
    const auto* skinned =
        mesh->skinned() ? dynamic_cast<const SkinnedMeshRenderer*>(renderer) : nullptr;
    const Vec3 center = Vec3(model * Vec4(mesh->boundsCenter(), 1.0f));
    // A posed figure may reach out of its rest bounds.
    const float radius =
        mesh->boundsRadius() * maxScale(model) * (skinned != nullptr ? 1.5f : 1.0f);
    const Material* material = renderer->sharedMaterial().get();
    const bool transparent = material != nullptr && material->transparent();
    const bool visible = sphereInside(frustum_, center, radius);
    // Casters are tested against the light's box separately, since a mesh out of view can still
    // throw its shadow into it.
    const bool casts = out.shadows && renderer->castShadows && !transparent &&
                       sphereInside(shadowBox_, center, radius);
    if (!visible && !casts) {
      ++out.culledRenderers;
      continue;
    }
    if (visible) {
      ++out.drawnRenderers;
    } else {
      // Kept for its shadow alone, it counts as culled, so the two counters add up to the
      // renderers with a drawable mesh.
      ++out.culledRenderers;
    }
    std::uint32_t firstBone = DrawBatch::kNoBones;
    if (skinned != nullptr) {
      firstBone = static_cast<std::uint32_t>(out.bones.size());
      const std::size_t count = mesh->bones().size();
      // The pose must hold at least as many matrices as the mesh has bones. firstBone marks where
      // this figure's run begins.
      out.bones.insert(out.bones.end(), skinned->bonePose.begin(),
                       skinned->bonePose.begin() + static_cast<std::ptrdiff_t>(count));
    }
    // Camera space looks along +z, so a larger depth is farther away.
    const float depth = (out.view * Vec4(center, 1.0f)).z;
    items_.push_back({mesh, model, renderer->color(), depth, firstBone,
                      material != nullptr && material->unlit, transparent, visible, casts});
  }
}

void FrameBuilder::group(FrameData& out) {
  // Adds instances in the sequence of order_ and lengthens the last batch while mesh and lighting
  // match. Only neighbours merge: meshes A, A, B, A make three batches, but sorted they make two.
  // Instances of a batch stay contiguous because one call fills a whole list. Skinned items stay
  // alone, each having its own bones.
  auto batchRuns = [&](std::vector<DrawBatch>& batches) {
    for (std::uint32_t index : order_) {
      const Item& item = items_[index];
      const auto instance = static_cast<std::uint32_t>(out.instances.size());
      out.instances.push_back({item.model, item.color});
      if (!batches.empty()) {
        DrawBatch& last = batches.back();
        if (last.mesh == item.mesh && last.unlit == item.unlit &&
            last.firstBone == DrawBatch::kNoBones && item.firstBone == DrawBatch::kNoBones) {
          ++last.instanceCount;
          continue;
        }
      }
      batches.push_back({item.mesh, instance, 1, item.firstBone, item.unlit});
    }
  };
  // The top bit of a rank puts unlit items after lit ones of the same mesh, and the rest is the
  // item's index. Unlit item 5 becomes 0x80000005 and sorts after lit item 9. This needs fewer
  // than 2^31 items.
  constexpr std::uint32_t kUnlit = 0x80000000u;
  auto orderByMesh = [this](auto&& wanted) {
    keys_.clear();
    for (std::uint32_t i = 0; i < items_.size(); ++i) {
      if (wanted(items_[i])) {
        keys_.push_back({items_[i].mesh, (items_[i].unlit ? kUnlit : 0u) | i});
      }
    }
    std::sort(keys_.begin(), keys_.end(), [](const MeshKey& x, const MeshKey& y) {
      if (x.mesh != y.mesh) {
        // std::less gives a total order even for pointers to unrelated objects, where a bare <
        // need not.
        return std::less<const Mesh*>()(x.mesh, y.mesh);
      }
      return x.rank < y.rank;
    });
    order_.clear();
    for (const MeshKey& key : keys_) {
      // Drops the flag to get the index back.
      order_.push_back(key.rank & ~kUnlit);
    }
  };

  orderByMesh([](const Item& item) { return item.visible && !item.transparent; });
  batchRuns(out.opaque);
  orderByMesh([](const Item& item) { return item.casts; });
  batchRuns(out.shadowCasters);

  // Blending needs the farthest first, so transparent items are sorted by depth and merge only
  // where neighbours happen to match.
  order_.clear();
  for (std::uint32_t i = 0; i < items_.size(); ++i) {
    if (items_[i].visible && items_[i].transparent) {
      order_.push_back(i);
    }
  }
  std::sort(order_.begin(), order_.end(), [this](std::uint32_t a, std::uint32_t b) {
    // The index breaks ties: std::sort is not stable, and equal depths could otherwise swap
    // between frames.
    return items_[a].depth != items_[b].depth ? items_[a].depth > items_[b].depth : a < b;
  });
  batchRuns(out.transparent);
}

void FrameBuilder::addTrails(const Scene& scene, FrameData& out) {
  const RenderWorld* world = RenderWorld::find(scene);
  if (world == nullptr || world->trails().empty()) {
    return;  // and the point lists below, some 2 KiB, are not even cleared
  }
  const double now = scene.clock().time();
  RibbonPoints points;
  RibbonSides sides;
  for (const TrailRenderer* trail : world->trails()) {
    // The floor keeps the division below finite for a trail time of zero.
    const float lifetime = std::max(trail->time, 1e-4f);
    points.count = 0;
    for (std::size_t i = 0; i < trail->pointCount(); ++i) {
      const TrailRenderer::Point& p = trail->point(i);
      points.push(p.position, static_cast<float>(now - p.time) / lifetime);
    }
    // The head follows the object between stored points.
    const Vec3 head = trail->transform().position();
    // A head equal to the newest point is left out, as it would add a segment of no length. A
    // trail that has stopped emitting is not joined to the object.
    if (trail->emitting && (points.count == 0 || points.position(points.count - 1) != head)) {
      points.push(head, 0.0f);
    }
    const std::size_t n = points.count;
    if (n < 2) {
      continue;
    }
    points.seal();
    ribbonSides(points, out.cameraPosition, trail->startWidth, trail->endWidth, sides);
    if (sides.valid == 0) {
      continue;  // seen end on all along
    }
    // Two corners a point, two triangles a segment, written in place into
    // lists grown once a trail. A point without a side borrows the one
    // before it, the first points the first side there is.
    const auto firstValid = static_cast<std::size_t>(std::countr_zero(sides.valid));
    Vec3 side(sides.x[firstValid], sides.y[firstValid], sides.z[firstValid]);
    const Vec4 color = trail->color();
    const std::uint32_t colorBits = packColorWithoutAlpha(color);
    const std::size_t firstCorner = out.sprites.size();
    out.sprites.resize(firstCorner + 2 * n);
    // Taken after the resize, which may move the storage.
    SpriteVertex* corner = out.sprites.data() + firstCorner;
    for (std::size_t i = 0; i < n; ++i) {
      if ((sides.valid >> i) & 1u) {
        side = {sides.x[i], sides.y[i], sides.z[i]};
      }
      const Vec3 position = points.position(i);
      // The colour was packed with a zero alpha byte, so each point only needs its own put in. An
      // alpha of 0.8 with a fade of 0.25 gives 0.6, or byte 153.
      const std::uint32_t packed = colorBits | packAlpha(color.w * (1.0f - sides.fade[i]));
      corner[2 * i] = {position - side, {0.0f, -1.0f}, packed};
      corner[2 * i + 1] = {position + side, {0.0f, 1.0f}, packed};
    }
    const std::size_t firstIndex = out.spriteIndices.size();
    // Neighbouring segments share corners: three points make six corners, two segments and twelve
    // indices.
    out.spriteIndices.resize(firstIndex + 6 * (n - 1));
    std::uint32_t* index = out.spriteIndices.data() + firstIndex;
    const auto base = static_cast<std::uint32_t>(firstCorner);
    for (std::uint32_t i = 0; i + 1 < n; ++i) {
      const std::uint32_t a = base + 2 * i;
      quadIndices(index + 6 * i, a, a + 1, a + 2, a + 3);
    }
  }
}

void FrameBuilder::addParticles(const Scene& scene, FrameData& out) {
  const RenderWorld* world = RenderWorld::find(scene);
  if (world == nullptr) {
    return;
  }
  for (const ParticleEmitter* emitter : world->emitters()) {
    const std::size_t count = emitter->aliveCount();
    if (count == 0) {
      continue;
    }
    // Indices count from the start of the shared sprite list, which may already hold trails.
    const auto base = static_cast<std::uint32_t>(out.sprites.size());
    out.sprites.resize(out.sprites.size() + 4 * count);
    const std::size_t firstIndex = out.spriteIndices.size();
    out.spriteIndices.resize(firstIndex + 6 * count);
    SpriteVertex* corner = out.sprites.data() + base;
    std::uint32_t* index = out.spriteIndices.data() + firstIndex;
    for (std::size_t i = 0; i < count; ++i) {
      const ParticleEmitter::Particle& p = emitter->particle(i);
      const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
      // Particles shrink to 30 per cent by the end of life and hold full alpha for the first 60
      // per cent. At t = 0.8 the size is at 44 per cent and the alpha at half.
      const float half = p.size * 0.5f * (1.0f - t * 0.7f);
      Vec4 color = emitter->startColor;
      color.w *= t < 0.6f ? 1.0f : (1.0f - t) / 0.4f;
      const std::uint32_t packed = packColor(color);
      // Offsets along the camera's own axes keep each square parallel to the screen.
      const Vec3 r = cameraRight_ * half;
      const Vec3 u = cameraUp_ * half;
      SpriteVertex* q = corner + 4 * i;
      q[0] = {p.position - r - u, {-1.0f, -1.0f}, packed};
      q[1] = {p.position + r - u, {1.0f, -1.0f}, packed};
      q[2] = {p.position - r + u, {-1.0f, 1.0f}, packed};
      q[3] = {p.position + r + u, {1.0f, 1.0f}, packed};
      const auto a = static_cast<std::uint32_t>(base + 4 * i);
      quadIndices(index + 6 * i, a, a + 1, a + 2, a + 3);
    }
  }
}

void FrameBuilder::addLabels(const Scene& scene, FrameData& out) {
  const RenderWorld* world = RenderWorld::find(scene);
  if (world == nullptr || font_ == nullptr) {
    return;
  }
  const LabelCeiling ceiling = labelCeiling(scene);
  labelOrder_.clear();
  for (const TextLabel* label : world->labels()) {
    // Labels with nothing to show enter neither counter.
    if (label->text.empty() || label->color.w <= 0.0f) {
      continue;
    }
    const Mat4& model = label->transform().worldMatrix();
    const Vec2 block = font_->measure(label->text) * label->fontSize;
    const Text::Align align = textAlign(*label);
    // The label's origin is the left edge, middle or right edge of its text, so the sphere must be
    // centred on the block itself. A right-aligned block 4 wide has its middle at -2.
    const float middle = align == Text::Align::Left    ? block.x * 0.5f
                         : align == Text::Align::Right ? -block.x * 0.5f
                                                       : 0.0f;
    const Vec3 center = Vec3(model * Vec4(middle, 0.0f, 0.0f, 1.0f));
    const float radius = 0.5f * glm::length(block) * maxScale(model);
    if (!sphereInside(frustum_, center, radius)) {
      ++out.culledLabels;
      continue;
    }
    float strength = 1.0f;
    // An infinite bottom means no ceiling is laid out, and labels keep full strength.
    if (std::isfinite(ceiling.bottom)) {
      const Vec4 top = out.viewProjection * (model * Vec4(middle, block.y * 0.5f, 0.0f, 1.0f));
      // Behind the camera the divide by w would mirror the point, so such a label is not faded.
      if (top.w > 0.0f) {
        const float y = (top.y / top.w * 0.5f + 0.5f) * static_cast<float>(out.height);
        // With a ceiling bottom at 600 and a fade of 40 pixels, a label top at 560 or lower is at
        // full strength, at 580 half and at 600 gone.
        strength = std::clamp((ceiling.bottom - y) / ceiling.fade, 0.0f, 1.0f);
      }
    }
    if (strength <= 0.0f) {
      ++out.culledLabels;
      continue;
    }
    ++out.drawnLabels;
    labelOrder_.push_back({label, (out.view * Vec4(center, 1.0f)).z, strength});
  }
  std::sort(labelOrder_.begin(), labelOrder_.end(), [](const LabelItem& a, const LabelItem& b) {
    // Far labels go first so that nearer ones are laid over them. Equal depths fall back to the
    // address, which keeps their order steady between frames.
    return a.depth != b.depth ? a.depth > b.depth : std::less<const TextLabel*>()(a.label, b.label);
  });
  for (const LabelItem& item : labelOrder_) {
    const Mat4& model = item.label->transform().worldMatrix();
    const float size = item.label->fontSize;
    appendText(
        *font_, *item.label, glyphs_, out.labels,
        [&](const Vec2& p) { return Vec3(model * Vec4(p * size, 0.0f, 1.0f)); }, item.strength);
  }
}

// Finds the ceiling whose bottom edge is lowest on the screen and takes the fade from that one
// alone.
FrameBuilder::LabelCeiling FrameBuilder::labelCeiling(const Scene& scene) const noexcept {
  LabelCeiling lowest{std::numeric_limits<float>::infinity(), 1.0f};
  const UiSystem* ui = UiSystem::find(scene);
  if (ui == nullptr) {
    return lowest;
  }
  for (const WorldLabelCeiling* ceiling : ui->labelCeilings()) {
    // Laid out only while it and every parent are active.
    const UiElement* element = ui_.layout().find(ceiling->object());
    if (element == nullptr) {
      continue;
    }
    const float bottom = UiLayout::screenRect(*element).min.y;
    if (bottom < lowest.bottom) {
      // The fade is converted from interface units to pixels, 20 units at 1.5 pixels each giving
      // 30. At least one pixel is kept because addLabels() divides by it.
      lowest = {bottom, std::max(ceiling->fade * element->pixelsPerUnit, 1.0f)};
    }
  }
  return lowest;
}

}  // namespace platform
