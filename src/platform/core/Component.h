#pragma once

#include <string_view>

#include "platform/core/Handle.h"

namespace platform {

class ComponentType;
template <class T>
class TypeBuilder;
template <class T>
const ComponentType& componentType();
class Object;
class Scene;
class Transform;

/// Something attached to a scene object. The platform calls it at creation
/// (once, when its object is first active in the hierarchy), when it becomes
/// live (enabled on an active object) and stops being live, and before it is
/// destroyed at the end of a frame.
class Component : public SceneEntity {
 public:
  using Base = void;
  static constexpr std::string_view typeName() noexcept { return "Component"; }

  ~Component() override;

  [[nodiscard]] virtual const ComponentType& type() const noexcept = 0;
  static void describe(TypeBuilder<Component>& type);

  [[nodiscard]] Object& object() const noexcept { return *object_; }
  [[nodiscard]] Transform& transform() const noexcept;
  [[nodiscard]] Scene& scene() const noexcept;

  [[nodiscard]] bool enabled() const noexcept { return enabled_; }
  void setEnabled(bool enabled);
  /// Enabled and on an object that is active in the hierarchy.
  [[nodiscard]] bool isLive() const noexcept { return live_; }
  [[nodiscard]] bool isCreated() const noexcept { return created_; }
  [[nodiscard]] bool isDestroying() const noexcept { return destroying_; }

  /// Removes the component at the end of the frame.
  void destroy();

  template <class T>
  [[nodiscard]] T* getComponent() const noexcept;

 protected:
  Component() = default;

  virtual void onCreate() {}
  virtual void onEnable() {}
  virtual void onDisable() {}
  virtual void onDestroy() {}
  /// Becoming live and stopping: hooks for Behaviour's scheduling, not for game code.
  virtual void onLiveChanged(bool /*live*/) {}

 private:
  friend class Object;
  friend class Scene;

  /// Brings the creation and live state in line with the flags; safe to call
  /// again from inside the calls it makes.
  void syncState();
  void runDestroyCalls();

  Object* object_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;
  bool live_ = false;
  bool destroying_ = false;
  bool destroyCallsDone_ = false;
};

}  // namespace platform
