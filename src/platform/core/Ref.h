#pragma once

#include <type_traits>

#include "platform/core/Assert.h"
#include "platform/core/Handle.h"

namespace platform {

/// The untyped part of a Ref: what the field description, copying and the
/// scene-data loader work with.
class RefBase {
 public:
  RefBase() = default;
  explicit RefBase(const SceneEntity* entity) noexcept
      : handle_(entity != nullptr ? entity->handle() : Handle{}) {}

  [[nodiscard]] SceneEntity* entity() const noexcept {
    return HandleTable::instance().get(handle_);
  }
  [[nodiscard]] Handle handle() const noexcept { return handle_; }
  void reset() noexcept { handle_ = {}; }
  /// Points the reference at an entity. Untyped: the field description checks
  /// the entity's type before it calls this.
  void rebind(const SceneEntity* entity) noexcept {
    handle_ = entity != nullptr ? entity->handle() : Handle{};
  }

  friend bool operator==(const RefBase& a, const RefBase& b) noexcept {
    return a.handle_ == b.handle_;
  }

 private:
  Handle handle_;
};

/// A weak reference to a scene object or component. It turns null when its
/// target is destroyed, so `if (ref)` answers "is it still there".
template <class T>
class Ref : public RefBase {
 public:
  Ref() = default;
  Ref(std::nullptr_t) noexcept {}                // NOLINT(google-explicit-constructor)
  Ref(T* target) noexcept : RefBase(target) {}   // NOLINT(google-explicit-constructor)
  Ref(T& target) noexcept : RefBase(&target) {}  // NOLINT(google-explicit-constructor)
  template <class U>
  // NOLINTNEXTLINE(google-explicit-constructor): a Ref converts as the pointer does
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
  noexcept : RefBase(other.get()) {}

  /// The target, or null once it has been destroyed.
  [[nodiscard]] T* get() const noexcept {
    static_assert(std::is_base_of_v<SceneEntity, T>, "Ref names objects and components");
    return static_cast<T*>(entity());
  }
  T* operator->() const noexcept {
    T* target = get();
    SR_ASSERT(target != nullptr, "dereferencing a Ref whose target is gone");
    return target;
  }
  T& operator*() const noexcept { return *operator->(); }
  explicit operator bool() const noexcept { return get() != nullptr; }

  Ref& operator=(T* target) noexcept {
    rebind(target);
    return *this;
  }
  Ref& operator=(std::nullptr_t) noexcept {
    reset();
    return *this;
  }
};

}  // namespace platform
