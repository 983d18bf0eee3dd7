#pragma once

#include <map>

#include "platform/store/SettingsStore.h"

namespace platform {

/// A settings store that lives in memory, for tests. It keeps apart what was
/// flushed, so a test can see what a restart after a crash would find.
class MemorySettingsStore final : public SettingsStore {
 public:
  using Values = std::map<std::string, std::int32_t, std::less<>>;

  explicit MemorySettingsStore(Values durable = {}, StoreReport report = {});

  /// The values the last successful flush left behind.
  [[nodiscard]] const Values& durable() const noexcept { return durable_; }
  /// Makes every later flush fail (as a full disk would) until called with false.
  void failFlushes(bool fail) noexcept { failing_ = fail; }

 protected:
  bool commit(std::span<const Change> changes) override;

 private:
  Values durable_;
  bool failing_ = false;
};

}  // namespace platform
