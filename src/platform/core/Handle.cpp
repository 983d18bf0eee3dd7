#include "platform/core/Handle.h"

#include "platform/core/Assert.h"

namespace platform {

HandleTable& HandleTable::instance() {
  // Never destroyed: a scene that a static owns (a cache of templates, say)
  // may be destroyed at exit after a table destroyed in its turn would be gone.
  static HandleTable* const table = new HandleTable();
  return *table;
}

HandleTable::HandleTable() {
  slots_.reserve(1024);
  slots_.push_back({});  // index 0 stands for null
}

Handle HandleTable::add(SceneEntity* entity) {
  std::uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<std::uint32_t>(slots_.size());
    slots_.push_back({});
  }
  Slot& slot = slots_[index];
  slot.entity = entity;
  if (++slot.generation == 0) {
    slot.generation = 1;  // a wrapped generation must not look like a fresh slot
  }
  ++live_;
  return {index, slot.generation};
}

void HandleTable::remove(Handle handle) {
  SR_ASSERT(get(handle) != nullptr, "removing a handle that is not live");
  Slot& slot = slots_[handle.index];
  slot.entity = nullptr;
  if (++slot.generation == 0) {
    slot.generation = 1;
  }
  free_.push_back(handle.index);
  --live_;
}

namespace {
std::uint64_t entitiesMade = 0;
}  // namespace

SceneEntity::SceneEntity() : handle_(HandleTable::instance().add(this)), serial_(entitiesMade++) {}

SceneEntity::~SceneEntity() {
  HandleTable::instance().remove(handle_);
}

}  // namespace platform
