#pragma once

#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>

#include "platform/core/Handle.h"
#include "platform/core/Math.h"

namespace platform {

/// Reads and writes one float or Vec2 of a tween's owner through a getter and a
/// setter, stored inline. The getter is a const member function or a callable
/// taking the owner; the setter a member function or a callable taking the owner
/// and the value. Both must be trivially copyable (member pointers, lambdas
/// without captures or capturing plain values).
class TweenAccessor {
 public:
  static constexpr std::size_t kCapacity = 16;

  TweenAccessor() = default;

  template <class T, class Value, class Get, class Set>
  [[nodiscard]] static TweenAccessor make(Get get, Set set) noexcept {
    static_assert(std::is_same_v<Value, float> || std::is_same_v<Value, Vec2>);
    static_assert(sizeof(Get) <= kCapacity && sizeof(Set) <= kCapacity,
                  "the getter or setter captures too much to be stored inline");
    static_assert(std::is_trivially_copyable_v<Get> && std::is_trivially_copyable_v<Set>,
                  "the getter and setter must be trivially copyable");
    static_assert(std::is_convertible_v<std::invoke_result_t<Get&, T&>, Value>,
                  "the getter must give the tweened value");
    static_assert(std::is_invocable_v<Set&, T&, Value>, "the setter must take the value");
    TweenAccessor accessor;
    ::new (static_cast<void*>(accessor.get_)) Get(get);
    ::new (static_cast<void*>(accessor.set_)) Set(set);
    accessor.read_ = [](const void* storage, SceneEntity& owner) {
      Get g = *std::launder(static_cast<const Get*>(storage));
      const Value value = std::invoke(g, static_cast<T&>(owner));
      if constexpr (std::is_same_v<Value, float>) {
        return Vec4(value, 0.0f, 0.0f, 0.0f);
      } else {
        return Vec4(value.x, value.y, 0.0f, 0.0f);
      }
    };
    accessor.write_ = [](const void* storage, SceneEntity& owner, const Vec4& value) {
      Set s = *std::launder(static_cast<const Set*>(storage));
      if constexpr (std::is_same_v<Value, float>) {
        std::invoke(s, static_cast<T&>(owner), value.x);
      } else {
        std::invoke(s, static_cast<T&>(owner), Vec2(value.x, value.y));
      }
    };
    return accessor;
  }

  [[nodiscard]] Vec4 read(SceneEntity& owner) const { return read_(get_, owner); }
  void write(SceneEntity& owner, const Vec4& value) const { write_(set_, owner, value); }

 private:
  alignas(std::max_align_t) unsigned char get_[kCapacity] = {};
  alignas(std::max_align_t) unsigned char set_[kCapacity] = {};
  Vec4 (*read_)(const void* storage, SceneEntity& owner) = nullptr;
  void (*write_)(const void* storage, SceneEntity& owner, const Vec4& value) = nullptr;
};

}  // namespace platform
