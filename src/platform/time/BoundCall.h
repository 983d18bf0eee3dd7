#pragma once

#include <cstddef>
#include <new>
#include <type_traits>

#include "platform/core/Handle.h"

namespace platform {

/// A call stored inline, without allocation: a member function of T that takes
/// nothing, or a small callable that takes a T& or nothing. Delayed calls and
/// tween completions keep one beside the Ref of their owner and make the call
/// only while the owner exists.
///
/// Callables must be trivially copyable and fit in kCapacity bytes: capture
/// Refs, numbers and pointers to things that outlive the call, not strings.
class BoundCall {
 public:
  static constexpr std::size_t kCapacity = 24;

  BoundCall() = default;

  template <class T, class F>
  [[nodiscard]] static BoundCall make(F function) noexcept {
    static_assert(sizeof(F) <= kCapacity, "the callable captures too much to be stored inline");
    static_assert(alignof(F) <= alignof(std::max_align_t), "the callable is over-aligned");
    static_assert(std::is_trivially_copyable_v<F> && std::is_trivially_destructible_v<F>,
                  "the callable must be trivially copyable: capture Refs and plain values");
    static_assert(std::is_member_function_pointer_v<F> || std::is_invocable_v<F&, T&> ||
                      std::is_invocable_v<F&>,
                  "expected a member function taking nothing, or a callable taking T& or nothing");
    BoundCall call;
    ::new (static_cast<void*>(call.storage_)) F(function);
    call.invoke_ = [](const void* storage, SceneEntity* owner) {
      F f = *std::launder(static_cast<const F*>(storage));
      if constexpr (std::is_member_function_pointer_v<F>) {
        (static_cast<T*>(owner)->*f)();
      } else if constexpr (std::is_invocable_v<F&, T&>) {
        f(*static_cast<T*>(owner));
      } else {
        f();
      }
    };
    return call;
  }

  /// Makes the call. `owner` must be the live T the call was made for (or may be
  /// null for a callable that takes nothing).
  void operator()(SceneEntity* owner) const { invoke_(storage_, owner); }
  explicit operator bool() const noexcept { return invoke_ != nullptr; }

 private:
  alignas(std::max_align_t) unsigned char storage_[kCapacity] = {};
  void (*invoke_)(const void* storage, SceneEntity* owner) = nullptr;
};

}  // namespace platform
