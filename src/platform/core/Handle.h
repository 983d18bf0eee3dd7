#pragma once

#include <cstdint>
#include <vector>

namespace platform {

class SceneEntity;

/// A weak name for a scene object or component: a slot index plus the slot's
/// generation when the entity was made. Index 0 is never used, so a zero handle is null.
struct Handle {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;

  [[nodiscard]] bool isNull() const noexcept { return index == 0; }
  friend bool operator==(const Handle&, const Handle&) = default;
};

/// The table every handle is looked up in. One per process: handles of an unloaded
/// scene stay null forever because their slots' generations have moved on.
class HandleTable {
 public:
  static HandleTable& instance();

  Handle add(SceneEntity* entity);
  void remove(Handle handle);
  /// The live entity the handle names, or null once it has been destroyed.
  [[nodiscard]] SceneEntity* get(Handle handle) const noexcept {
    if (handle.index == 0 || handle.index >= slots_.size()) {
      return nullptr;
    }
    const Slot& slot = slots_[handle.index];
    return slot.generation == handle.generation ? slot.entity : nullptr;
  }
  [[nodiscard]] std::size_t liveCount() const noexcept { return live_; }
  /// Slots made so far, live or free: every handle's index is below it.
  [[nodiscard]] std::size_t slotCount() const noexcept { return slots_.size(); }

 private:
  HandleTable();

  struct Slot {
    SceneEntity* entity = nullptr;
    std::uint32_t generation = 0;
  };
  std::vector<Slot> slots_;
  std::vector<std::uint32_t> free_;
  std::size_t live_ = 0;
};

/// Base of everything a Ref can name. The handle is taken at construction and
/// given back at destruction, which is the moment every Ref to it turns null.
class SceneEntity {
 public:
  SceneEntity(const SceneEntity&) = delete;
  SceneEntity& operator=(const SceneEntity&) = delete;
  virtual ~SceneEntity();

  [[nodiscard]] Handle handle() const noexcept { return handle_; }
  /// How many entities the process made before this one. Entities made by a
  /// scene load come in the order of its making, whatever ran before it, so
  /// this orders them the same in every run; a handle's slot, reused from
  /// whatever was freed last, does not.
  [[nodiscard]] std::uint64_t creationNumber() const noexcept { return serial_; }

 protected:
  SceneEntity();

 private:
  Handle handle_;
  std::uint64_t serial_;
};

}  // namespace platform
