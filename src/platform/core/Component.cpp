/*
 * Keeps a component's callbacks in step with its flags and its object's active state. setEnabled
 * leads to syncState, which does nothing until the scene runs and leaves the work to the scene
 * while a batch is open; runDestroyCalls ends the cycle.
 */
#include "platform/core/Component.h"

#include "platform/core/FieldDescription.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"

namespace platform {

Component::~Component() = default;

void Component::describe(TypeBuilder<Component>& type) {
  type.field("enabled", &Component::enabled_);
}

Transform& Component::transform() const noexcept {
  return object_->transform();
}

Scene& Component::scene() const noexcept {
  return object_->scene();
}

void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled) {
    return;
  }
  enabled_ = enabled;
  syncState();
}

void Component::destroy() {
  object_->scene().destroy(*this);
}

void Component::syncState() {
  Scene& scene = object_->scene();
  if (!scene.isRunning() || destroyCallsDone_) {
    return;
  }
  if (scene.batchDepth_ > 0) {
    scene.requestSync(*this);
    return;
  }
  // Creation ignores enabled_, so a disabled component on an active object gets onCreate but no
  // onEnable. The flag goes up first, or a sync from inside onCreate would call it again.
  if (object_->activeInHierarchy() && !created_) {
    created_ = true;
    onCreate();
  }
  // Every call below may change the flags again and sync from inside; each step
  // reads the flags afresh, so the nested sync and this one agree.
  const bool shouldBeLive = enabled_ && object_->activeInHierarchy() && !destroyCallsDone_;
  if (shouldBeLive && !live_) {
    live_ = true;
    onLiveChanged(true);
    onEnable();
  } else if (!shouldBeLive && live_) {
    live_ = false;
    onLiveChanged(false);
    onDisable();
  }
}

void Component::runDestroyCalls() {
  if (destroyCallsDone_) {
    return;
  }
  // Set before the callbacks, so that setEnabled from inside them cannot make the component live
  // again.
  destroyCallsDone_ = true;
  destroying_ = true;
  if (live_) {
    live_ = false;
    onLiveChanged(false);
    onDisable();
  }
  if (created_) {
    onDestroy();
  }
}

}  // namespace platform
