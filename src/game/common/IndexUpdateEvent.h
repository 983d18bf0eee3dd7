#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace game {

/// An event with one letter index: raising it calls every listener in the
/// order it was added. Listeners are added, never removed by their owners.
///
/// Every listener is bound to the behaviour that added it, as delayed calls
/// and tween completions are: once that behaviour or its object is gone the
/// listener is skipped (and dropped at the next addition), so raising the
/// event after a loose shooter was destroyed is safe. The call is stored
/// inline; adding allocates only when the list grows.
class IndexUpdateEvent {
 public:
  /// `call` is a member function of T taking the letter index
  /// (`addListener(*this, &BlockSetup::adjustLevel)`), or a small trivially
  /// copyable callable taking (T&, index) or the index alone.
  template <class T, class F>
  requires std::derived_from<T, platform::Behaviour>
  void addListener(T& owner, F call) {
    if (raising_ == 0) {
      dropGone();  // never while raising: the raise walks the list by position
    }
    listeners_.push_back(Listener::make<T>(owner, call));
  }

  void invoke(std::int32_t letterIndex) {
    // A listener may add another; those added now wait for the next raise.
    ++raising_;
    const std::size_t count = listeners_.size();
    for (std::size_t i = 0; i < count; ++i) {
      const Listener listener = listeners_[i];  // a copy: the call may grow the list
      if (platform::SceneEntity* owner = listener.owner.entity()) {
        listener.invoke(listener.storage, owner, letterIndex);
      }
    }
    --raising_;
  }

  /// Listeners whose owner is still there.
  [[nodiscard]] std::size_t listenerCount() const noexcept {
    std::size_t live = 0;
    for (const Listener& listener : listeners_) {
      if (listener.owner.entity() != nullptr) {
        ++live;
      }
    }
    return live;
  }

 private:
  struct Listener {
    static constexpr std::size_t kCapacity = 24;

    platform::RefBase owner;
    alignas(std::max_align_t) unsigned char storage[kCapacity] = {};
    void (*invoke)(const void* storage, platform::SceneEntity* owner, std::int32_t index) = nullptr;

    template <class T, class F>
    static Listener make(T& owner, F function) {
      static_assert(sizeof(F) <= kCapacity, "the listener captures too much to be stored inline");
      static_assert(alignof(F) <= alignof(std::max_align_t), "the listener is over-aligned");
      static_assert(std::is_trivially_copyable_v<F> && std::is_trivially_destructible_v<F>,
                    "the listener must be trivially copyable: capture Refs and plain values");
      static_assert(std::is_member_function_pointer_v<F> ||
                        std::is_invocable_v<F&, T&, std::int32_t> ||
                        std::is_invocable_v<F&, std::int32_t>,
                    "expected a member function taking the index, or a callable taking (T&, "
                    "index) or the index");
      Listener listener;
      listener.owner = platform::RefBase(&owner);
      ::new (static_cast<void*>(listener.storage)) F(function);
      listener.invoke = [](const void* stored, platform::SceneEntity* entity, std::int32_t index) {
        F f = *std::launder(static_cast<const F*>(stored));
        if constexpr (std::is_member_function_pointer_v<F>) {
          (static_cast<T*>(entity)->*f)(index);
        } else if constexpr (std::is_invocable_v<F&, T&, std::int32_t>) {
          f(*static_cast<T*>(entity), index);
        } else {
          f(index);
        }
      };
      return listener;
    }
  };

  void dropGone() {
    std::erase_if(listeners_,
                  [](const Listener& listener) { return listener.owner.entity() == nullptr; });
  }

  std::vector<Listener> listeners_;
  int raising_ = 0;
};

}  // namespace game
