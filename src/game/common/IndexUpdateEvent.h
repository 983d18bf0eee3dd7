#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace game {

/// An event with one letter index: raising it calls every listener in the
/// order it was added. Listeners are added, never removed.
class IndexUpdateEvent {
 public:
  using Listener = std::function<void(std::int32_t)>;

  void addListener(Listener listener) { listeners_.push_back(std::move(listener)); }
  void invoke(std::int32_t letterIndex) const {
    // A listener may add another; those added now wait for the next raise.
    const std::size_t count = listeners_.size();
    for (std::size_t i = 0; i < count; ++i) {
      listeners_[i](letterIndex);
    }
  }
  [[nodiscard]] std::size_t listenerCount() const noexcept { return listeners_.size(); }

 private:
  std::vector<Listener> listeners_;
};

}  // namespace game
