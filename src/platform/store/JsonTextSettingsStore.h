#pragma once

#include <memory>
#include <string>

#include "platform/store/SettingsStore.h"
#include "platform/store/TextSlot.h"

namespace platform {

/// The settings store as one JSON text in one TextSlot: the browser's
/// localStorage, where the game keeps a handful of integers.
///
/// The text is `{"format": 1, "values": {"level": [3, seal], ...}}`, each value
/// with the seal of its key and value (EntrySeal.h). Every value is read at
/// open; a flush writes the whole text in one write, so storage holds the
/// values of the last completed flush, never part of one.
///
/// - A text that is not a store of ours is kept beside the slot (suffix
///   ".damaged-<UTC time>"), never deleted, and the store starts empty with one
///   message. An entry that is not an integer, or whose seal does not match,
///   is treated as missing, with a message.
/// - Storage refused at open (private mode, switched off): the store lives in
///   memory, says so once, and its flushes succeed in memory.
/// - A write refused (storage full): the flush fails and keeps the values for
///   the next one; the first failure after a success is reported.
class JsonTextSettingsStore final : public SettingsStore {
 public:
  static constexpr int kFormatVersion = 1;

  [[nodiscard]] static std::unique_ptr<JsonTextSettingsStore> open(
      std::unique_ptr<TextSlot> slot, StoreReport report = reportToHook());

  /// False when the storage refused at open and progress lives in memory only.
  [[nodiscard]] bool persistent() const noexcept { return persistent_; }

 protected:
  bool commit(std::span<const Change> changes) override;

 private:
  JsonTextSettingsStore(std::unique_ptr<TextSlot> slot, StoreReport report);
  void load();
  /// Reads the values of `text`; false with `damage` when it is no store of ours.
  bool loadText(const std::string& text, std::string& damage);

  std::unique_ptr<TextSlot> slot_;
  bool persistent_ = true;
  bool failing_ = false;  // the last write was refused and has been reported
};

/// The text a store with these entries writes (for tests and tools).
[[nodiscard]] std::string settingsText(
    const std::vector<std::pair<std::string, std::int32_t>>& entries);

}  // namespace platform
