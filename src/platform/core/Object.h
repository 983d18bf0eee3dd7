#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Transform.h"

namespace platform {

class Scene;

/// A scene object: name, tag, layer, active flag, placement, ordered children
/// and components. The Scene owns it; code that keeps one holds a Ref<Object>.
class Object final : public SceneEntity {
 public:
  static constexpr int kLayerCount = 32;

  ~Object() override;

  [[nodiscard]] Scene& scene() const noexcept { return *scene_; }
  [[nodiscard]] Transform& transform() noexcept { return transform_; }
  [[nodiscard]] const Transform& transform() const noexcept { return transform_; }

  [[nodiscard]] const std::string& name() const noexcept { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  [[nodiscard]] const std::string& tag() const noexcept { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }
  [[nodiscard]] bool compareTag(std::string_view tag) const noexcept { return tag_ == tag; }
  [[nodiscard]] int layer() const noexcept { return layer_; }
  void setLayer(int layer);

  [[nodiscard]] bool activeSelf() const noexcept { return activeSelf_; }
  [[nodiscard]] bool activeInHierarchy() const noexcept { return activeInHierarchy_; }
  void setActive(bool active);

  [[nodiscard]] Object* parent() const noexcept { return parent_; }
  [[nodiscard]] std::span<Object* const> children() const noexcept { return children_; }
  [[nodiscard]] std::size_t childCount() const noexcept { return children_.size(); }
  [[nodiscard]] Object* child(std::size_t index) const noexcept {
    return index < children_.size() ? children_[index] : nullptr;
  }
  [[nodiscard]] std::size_t siblingIndex() const noexcept;
  void setSiblingIndex(std::size_t index);
  [[nodiscard]] bool isAncestorOf(const Object& other) const noexcept;
  /// Moves the object under `parent` (null: to the scene root), as the last child.
  /// With keepWorld the world placement stays; without, the local one does.
  /// Re-parenting under itself or a descendant is refused and returns false.
  bool setParent(Object* parent, bool keepWorld = true);

  /// Adds a component. It gets its creation call at once when the object is
  /// active in the hierarchy of a running scene (after the load, for a load).
  template <class T, class... Args>
  T& addComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& added = *component;
    attach(std::move(component));
    return added;
  }
  void attach(std::unique_ptr<Component> component);
  [[nodiscard]] std::span<const std::unique_ptr<Component>> components() const noexcept {
    return components_;
  }

  /// The first component of type T (or derived from it) on this object.
  template <class T>
  [[nodiscard]] T* getComponent() const noexcept {
    for (const auto& component : components_) {
      if (auto* found = dynamic_cast<T*>(component.get())) {
        return found;
      }
    }
    return nullptr;
  }
  template <class T>
  void getComponents(std::vector<T*>& out) const {
    for (const auto& component : components_) {
      if (auto* found = dynamic_cast<T*>(component.get())) {
        out.push_back(found);
      }
    }
  }
  /// This object's component, or the nearest ancestor's.
  template <class T>
  [[nodiscard]] T* getComponentInParent() const noexcept {
    for (const Object* o = this; o != nullptr; o = o->parent_) {
      if (T* found = o->getComponent<T>()) {
        return found;
      }
    }
    return nullptr;
  }
  /// This object's component, or the first found depth first among its
  /// descendants; inactive objects are skipped unless asked for.
  template <class T>
  [[nodiscard]] T* getComponentInChildren(bool includeInactive = false) const noexcept {
    if (!includeInactive && !activeInHierarchy_) {
      return nullptr;
    }
    if (T* found = getComponent<T>()) {
      return found;
    }
    for (const Object* c : children_) {
      if (T* found = c->getComponentInChildren<T>(includeInactive)) {
        return found;
      }
    }
    return nullptr;
  }
  template <class T>
  void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) {
      return;
    }
    getComponents(out);
    for (const Object* c : children_) {
      c->getComponentsInChildren(out, includeInactive);
    }
  }

  /// Removes the object with its subtree at the end of the frame, or `delay`
  /// seconds of game time later.
  void destroy(double delay = 0.0);
  /// Destruction was asked for and takes effect at the end of this frame.
  [[nodiscard]] bool isDestroying() const noexcept { return destroying_; }

 private:
  friend class Scene;
  friend class Component;

  Object(Scene& scene, std::string name);

  void updateActiveInHierarchy();
  void setActiveInHierarchyBelow(bool active) noexcept;
  void syncSubtree();

  Scene* scene_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroying_ = false;
  std::size_t sceneIndex_ = 0;  // place in the scene's list of objects
  Object* parent_ = nullptr;
  std::vector<Object*> children_;
  std::vector<std::unique_ptr<Component>> components_;
  Transform transform_;
};

template <class T>
T* Component::getComponent() const noexcept {
  return object_->getComponent<T>();
}

}  // namespace platform
