#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/core/Handle.h"

namespace platform {

/// How many entries a system holds per live object, by handle slot, so that the
/// system can skip the many destroyed objects that own nothing of it.
class ObjectCounts {
 public:
  /// Room for every handle slot the process has made so far: a scene loaded
  /// after another finds the table at its working size, and objects made in
  /// the middle of play reuse slots below it.
  ObjectCounts() : counts_(HandleTable::instance().slotCount(), 0u) {}

  void add(Handle object) {
    if (object.index >= counts_.size()) {
      // Grows ahead of the table, not one slot at a time.
      counts_.resize(std::max<std::size_t>(object.index + 1u, 2 * counts_.size()), 0u);
    }
    ++counts_[object.index];
  }
  void remove(Handle object) noexcept {
    if (object.index < counts_.size() && counts_[object.index] > 0) {
      --counts_[object.index];
    }
  }
  /// False when nothing is held for the object; true may be a live object's or
  /// a former holder of the slot's, so callers still compare handles.
  [[nodiscard]] bool any(Handle object) const noexcept {
    return object.index < counts_.size() && counts_[object.index] > 0;
  }

 private:
  std::vector<std::uint32_t> counts_;
};

}  // namespace platform
