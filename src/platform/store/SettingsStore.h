#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Trace.h"

namespace platform {

/// Where a store tells what went wrong: a damaged file moved aside, a flush
/// that failed, an entry it did not write. One call per message, no newline.
using StoreReport = std::function<void(const std::string& message)>;

/// Sends each message to the platform's report hook (`platform/core/Report.h`),
/// where the app decides where it goes.
[[nodiscard]] StoreReport reportToHook();

/// The game's persistent settings: integers under text keys ("level", "Money").
///
/// Reads come from memory and a write is visible to every later read at once.
/// `flush` makes every write so far durable in one step: after a crash the
/// store holds the values of the last completed flush, never part of one.
/// Main thread only.
class SettingsStore {
 public:
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;
  virtual ~SettingsStore();

  /// Whether a value was ever written under `key` (case-sensitive).
  [[nodiscard]] bool hasKey(std::string_view key) const noexcept;
  /// The value under `key`, or `fallback` when there is none.
  [[nodiscard]] std::int32_t getInt(std::string_view key, std::int32_t fallback = 0) const noexcept;
  /// Writes `value` under `key`; durable with the next flush that succeeds.
  /// Does not allocate when the key exists already.
  void setInt(std::string_view key, std::int32_t value);

  /// Makes every write so far durable, all of them or none. Returns false when
  /// that failed (disk full, I/O error): the failure has been reported, the
  /// values stay in memory for reads, and the next flush writes them again.
  /// A flush that wrote something is traced as "saved" with those values.
  bool flush();

  /// Writes since the last flush that succeeded.
  [[nodiscard]] std::size_t unflushedCount() const noexcept { return unflushed_; }
  /// Every key with its value, sorted by key (for dumps and tools).
  [[nodiscard]] std::vector<std::pair<std::string, std::int32_t>> entries() const;

 protected:
  explicit SettingsStore(StoreReport report);

  struct Change {
    std::string_view key;
    std::int32_t value;
  };
  /// Makes all of `changes` durable, or none of them, and says which. A backend
  /// that returns false has reported why.
  virtual bool commit(std::span<const Change> changes) = 0;

  /// A value read back from durable storage when the store opens.
  void loadValue(std::string key, std::int32_t value);
  void report(const std::string& message) const;

 private:
  struct Entry {
    std::int32_t value = 0;
    bool unflushed = false;
  };

  std::map<std::string, Entry, std::less<>> entries_;
  std::vector<Change> changes_;          // reused by every flush
  std::vector<TraceField> savedFields_;  // the same, for the trace of a flush
  std::size_t unflushed_ = 0;
  StoreReport report_;
};

}  // namespace platform
