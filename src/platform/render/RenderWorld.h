#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/core/Assert.h"
#include "platform/core/SceneSystem.h"

namespace platform {

class Camera;
class Light;
class MeshRenderer;
class ParticleEmitter;
class Scene;
class TextLabel;
class TrailRenderer;

/// The live renderers, cameras, lights, trails, emitters and world labels of a
/// scene. Each
/// joins when it becomes live and leaves when it stops, so drawing walks only
/// what can be seen, and a pool turning objects on and off costs no allocation
/// once the lists have grown to their working size.
class RenderWorld final : public SceneSystem {
 public:
  RenderWorld();

  /// The scene's render world, added on first use.
  static RenderWorld& of(Scene& scene);
  /// The scene's render world, or null when nothing drawable was ever live in it.
  [[nodiscard]] static const RenderWorld* find(const Scene& scene) noexcept;

  [[nodiscard]] std::span<MeshRenderer* const> renderers() const noexcept {
    return renderers_.items;
  }
  [[nodiscard]] std::span<TrailRenderer* const> trails() const noexcept { return trails_.items; }
  [[nodiscard]] std::span<ParticleEmitter* const> emitters() const noexcept {
    return emitters_.items;
  }
  [[nodiscard]] std::span<Camera* const> cameras() const noexcept { return cameras_.items; }
  [[nodiscard]] std::span<Light* const> lights() const noexcept { return lights_.items; }
  [[nodiscard]] std::span<TextLabel* const> labels() const noexcept { return labels_.items; }

  void add(MeshRenderer& renderer);
  void remove(MeshRenderer& renderer);
  void add(TrailRenderer& trail);
  void remove(TrailRenderer& trail);
  void add(ParticleEmitter& emitter);
  void remove(ParticleEmitter& emitter);
  void add(Camera& camera);
  void remove(Camera& camera);
  void add(Light& light);
  void remove(Light& light);
  void add(TextLabel& label);
  void remove(TextLabel& label);

 private:
  // Unordered list with a slot number kept in each member (0: not listed).
  template <class T>
  struct LiveList {
    std::vector<T*> items;

    void add(T& item, std::uint32_t& slot) {
      SR_ASSERT(slot == 0, "listed twice");
      items.push_back(&item);
      slot = static_cast<std::uint32_t>(items.size());
    }
    template <class SlotOf>
    void remove(std::uint32_t& slot, SlotOf slotOf) {
      if (slot == 0) {
        return;
      }
      const std::size_t index = slot - 1;
      if (index + 1 != items.size()) {
        items[index] = items.back();
        slotOf(*items[index]) = slot;
      }
      items.pop_back();
      slot = 0;
    }
  };

  LiveList<MeshRenderer> renderers_;
  LiveList<TrailRenderer> trails_;
  LiveList<ParticleEmitter> emitters_;
  LiveList<Camera> cameras_;
  LiveList<Light> lights_;
  LiveList<TextLabel> labels_;
};

}  // namespace platform
