/*
 * Keeps an object's place in the scene tree and its activity state consistent. Switching an object
 * on or off and moving it to another parent both end in updateActiveInHierarchy, which first
 * corrects the cached flags of the subtree and then lets the components react. The parent pointer
 * and the child or root lists change together, so after a move an object stands in one list only.
 */
#include "platform/core/Object.h"

#include <algorithm>

#include "platform/core/Assert.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Scene.h"

namespace platform {

Object::Object(Scene& scene, std::string name)
    : scene_(&scene), name_(std::move(name)), transform_(*this) {}

Object::~Object() = default;

void Object::setLayer(int layer) {
  if (!SR_CHECK(layer >= 0 && layer < kLayerCount, "layer must be in 0..31")) {
    return;
  }
  layer_ = layer;
}

void Object::setActive(bool active) {
  if (activeSelf_ == active) {
    return;
  }
  activeSelf_ = active;
  updateActiveInHierarchy();
}

void Object::updateActiveInHierarchy() {
  const bool active = activeSelf_ && (parent_ == nullptr || parent_->activeInHierarchy_);
  if (active == activeInHierarchy_) {
    return;
  }
  // Every flag of the subtree is right before the first call, so that a call
  // that looks at another object of the subtree sees its new state.
  setActiveInHierarchyBelow(active);
  syncSubtree();
}

// A child whose flag is already right ends the descent, as nothing below it changes either: one
// with its own activeSelf_ off stays inactive whichever way the parent goes.
void Object::setActiveInHierarchyBelow(bool active) noexcept {
  activeInHierarchy_ = active;
  for (Object* c : children_) {
    const bool childActive = active && c->activeSelf_;
    if (c->activeInHierarchy_ != childActive) {
      c->setActiveInHierarchyBelow(childActive);
    }
  }
}

void Object::syncSubtree() {
  // Index walks: a call may add components or children, or move children away.
  for (std::size_t i = 0; i < components_.size(); ++i) {
    components_[i]->syncState();
  }
  for (std::size_t i = 0; i < children_.size(); ++i) {
    Object* c = children_[i];
    // A child switched off by itself was inactive before the change and still is, so its subtree
    // has nothing to react to.
    if (c->activeSelf_) {
      c->syncSubtree();
    }
  }
}

std::size_t Object::siblingIndex() const noexcept {
  std::span<Object* const> siblings = parent_ != nullptr ? parent_->children() : scene_->roots();
  const auto it = std::find(siblings.begin(), siblings.end(), this);
  return static_cast<std::size_t>(it - siblings.begin());
}

void Object::setSiblingIndex(std::size_t index) {
  std::vector<Object*>& siblings = parent_ != nullptr ? parent_->children_ : scene_->roots_;
  const auto it = std::find(siblings.begin(), siblings.end(), this);
  SR_ASSERT(it != siblings.end(), "object missing from its parent's children");
  siblings.erase(it);
  // The clamp uses the size after removal, so index counts among the other siblings: with A, B, C,
  // moving A to 1 gives B, A, C, and moving it to 9 clamps to 2, the end.
  const std::size_t clamped = std::min(index, siblings.size());
  siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(clamped), this);
}

bool Object::isAncestorOf(const Object& other) const noexcept {
  for (const Object* o = other.parent_; o != nullptr; o = o->parent_) {
    if (o == this) {
      return true;
    }
  }
  return false;
}

bool Object::setParent(Object* parent, bool keepWorld) {
  if (parent == parent_) {
    return true;
  }
  if (parent != nullptr) {
    if (!SR_CHECK(parent != this && !isAncestorOf(*parent),
                  "cannot move an object under itself or one of its descendants")) {
      return false;
    }
    if (!SR_CHECK(&parent->scene() == scene_, "cannot move an object into another scene")) {
      return false;
    }
  }
  // Read before the parent link changes, since world placement depends on the ancestors and
  // onParentChanged needs the old one to keep it.
  const Mat4 oldWorld = transform_.worldMatrix();
  const Quat oldRotation = transform_.rotation();
  const Vec3 oldScale = transform_.lossyScale();

  scene_->detachFromParent(*this);
  parent_ = parent;
  if (parent != nullptr) {
    parent->children_.push_back(this);
  } else {
    scene_->roots_.push_back(this);
  }
  transform_.onParentChanged(keepWorld, oldWorld, oldRotation, oldScale);
  updateActiveInHierarchy();
  return true;
}

void Object::attach(std::unique_ptr<Component> component) {
  SR_ASSERT(component != nullptr && component->object_ == nullptr,
            "a component belongs to one object");
  component->object_ = this;
  Component& attached = *component;
  components_.push_back(std::move(component));
  // Listing comes before syncState, so a creation call made there finds the behaviour already in
  // the scene's schedule.
  if (auto* behaviour = dynamic_cast<Behaviour*>(&attached); behaviour && scene_->isRunning()) {
    scene_->listBehaviour(*behaviour);
  }
  attached.syncState();
}

void Object::destroy(double delay) {
  scene_->destroy(*this, delay);
}

}  // namespace platform
