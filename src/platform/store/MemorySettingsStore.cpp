/*
 * Reads are served from the base class's entries, while durable_ takes a flush's changes only when
 * commit succeeds.
 */
#include "platform/store/MemorySettingsStore.h"

namespace platform {

MemorySettingsStore::MemorySettingsStore(Values durable, StoreReport report)
    : SettingsStore(std::move(report)), durable_(std::move(durable)) {
  // Loaded values carry no unflushed mark, so a flush right after construction returns true
  // without calling commit.
  for (const auto& [key, value] : durable_) {
    loadValue(key, value);
  }
}

bool MemorySettingsStore::commit(std::span<const Change> changes) {
  if (failing_) {
    report("could not save settings: the memory store was told to fail; " +
           std::to_string(changes.size()) + " values are kept for the next save");
    return false;
  }
  for (const Change& change : changes) {
    durable_.insert_or_assign(std::string(change.key), change.value);
  }
  return true;
}

}  // namespace platform
