#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/Layers.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneSystem.h"

namespace platform {

class Behaviour;

/// Owns the objects of one scene and runs their calls in the phases of a frame.
///
/// A running scene calls its components; a template scene (`Mode::Templates`)
/// only holds objects to be copied into running scenes and never calls them.
class Scene {
 public:
  enum class Mode { Running, Templates };

  explicit Scene(Mode mode = Mode::Running);
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;
  ~Scene();

  [[nodiscard]] Mode mode() const noexcept { return mode_; }
  [[nodiscard]] bool isRunning() const noexcept { return mode_ == Mode::Running; }

  /// Layer names and which layers meet, from the scene data.
  [[nodiscard]] LayerTable& layers() noexcept { return layers_; }
  [[nodiscard]] const LayerTable& layers() const noexcept { return layers_; }

  [[nodiscard]] Clock& clock() noexcept { return clock_; }
  [[nodiscard]] const Clock& clock() const noexcept { return clock_; }

  /// A new, active object at the root or as the last child of `parent`.
  Object& createObject(std::string name = "Object", Object* parent = nullptr);

  /// Copies `original` (from this scene or a template scene) with its subtree,
  /// components and field values. References that point inside the copied
  /// subtree are remapped to the copies. The copy keeps the original's local
  /// placement, under `parent` or at the root, and gets its creation calls.
  Object& instantiate(const Object& original, Object* parent = nullptr);
  /// The same, placed at a world position and rotation.
  Object& instantiate(const Object& original, const Vec3& position, const Quat& rotation,
                      Object* parent = nullptr);

  /// Removal at the end of the frame, or `delay` seconds of game time later.
  void destroy(Object& object, double delay = 0.0);
  void destroy(Component& component);

  /// The first active object with the tag, or null.
  [[nodiscard]] Object* findWithTag(std::string_view tag) const noexcept;
  /// The first object with the name, active or not, or null.
  [[nodiscard]] Object* find(std::string_view name) const noexcept;
  [[nodiscard]] std::span<Object* const> roots() const noexcept { return roots_; }
  [[nodiscard]] std::size_t objectCount() const noexcept { return objects_.size(); }

  /// Adds a system; systems run in the order they were added.
  template <class T, class... Args>
  T& addSystem(Args&&... args) {
    auto system = std::make_unique<T>(std::forward<Args>(args)...);
    T& added = *system;
    systems_.push_back({std::type_index(typeid(T)), std::move(system)});
    return added;
  }
  template <class T>
  [[nodiscard]] T* system() const noexcept {
    for (const auto& entry : systems_) {
      if (entry.type == std::type_index(typeid(T))) {
        return static_cast<T*>(entry.system.get());
      }
    }
    return nullptr;
  }

  /// Makes `service` reachable from code in the scene as `service<T>()`: the
  /// settings store, the resources, the input of the app that runs the scene.
  /// The service is owned elsewhere and outlives the scene; providing another
  /// of the same type replaces it.
  template <class T>
  void provide(T& service) {
    if (ServiceLink<T>* link = system<ServiceLink<T>>()) {
      link->service = &service;
      return;
    }
    addSystem<ServiceLink<T>>(service);
  }
  /// The service of type T provided to this scene, or null.
  template <class T>
  [[nodiscard]] T* service() const noexcept {
    const ServiceLink<T>* link = system<ServiceLink<T>>();
    return link != nullptr ? link->service : nullptr;
  }

  /// Holds back creation calls while a whole scene or copy is being built, so
  /// that every creation call of it comes before any first run and every
  /// reference inside it is set when the calls come.
  class Batch {
   public:
    explicit Batch(Scene& scene) noexcept : scene_(scene) { ++scene_.batchDepth_; }
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;
    ~Batch() { scene_.endBatch(); }

   private:
    Scene& scene_;
  };

  // The phases of a frame, in order (the frame loop calls them).
  void runPhysicsStep(float stepSeconds);
  void runFirstRuns();
  void runFrameCalls();
  void runTimedUpdates();
  void runLateFrameCalls();
  void destroyDue();

  /// Components waiting for their state to be brought in line (inside a Batch).
  void requestSync(Component& component);

 private:
  friend class Object;
  friend class Behaviour;
  friend class Component;

  template <class T>
  struct ServiceLink final : SceneSystem {
    explicit ServiceLink(T& provided) noexcept : service(&provided) {}
    T* service;
  };
  struct SystemEntry {
    std::type_index type;
    std::unique_ptr<SceneSystem> system;
  };
  struct PendingDestroy {
    RefBase target;
    double dueTime;
  };

  void endBatch();
  void listBehaviour(Behaviour& behaviour);
  void unlistBehaviour(Behaviour& behaviour);
  void queueFirstRun(Behaviour& behaviour);
  void freeObject(Object& object);
  void runDestroyCalls(Object& object);
  void detachFromParent(Object& object);
  Object& copyTree(const Object& original, Object* parent, std::vector<Component*>& copied,
                   std::vector<std::pair<Handle, SceneEntity*>>& remap);
  void removeRoot(Object& object);

  Mode mode_;
  Clock clock_;
  LayerTable layers_;
  std::vector<std::unique_ptr<Object>> objects_;
  std::vector<Object*> roots_;
  std::vector<Behaviour*> behaviours_;  // index 0 unused; null marks a removed one
  std::size_t removedBehaviours_ = 0;
  std::vector<Ref<Behaviour>> firstRunQueue_;
  std::vector<Ref<Component>> syncQueue_;
  static constexpr std::size_t kDestroysAtOnce = 512;
  static constexpr std::size_t kBehavioursAtOnce = 4096;
  static constexpr std::size_t kFirstRunsAtOnce = 512;
  std::vector<PendingDestroy> pendingDestroy_;
  std::vector<PendingDestroy> destroyScratch_;
  std::vector<SystemEntry> systems_;
  int batchDepth_ = 0;
  bool tearingDown_ = false;
};

}  // namespace platform
