/*
 * Reads and writes work on an in-memory map whose entries carry an unflushed mark, and a counter
 * tracks the marked ones. A flush hands the marked entries to the derived class's commit and
 * clears the marks only if that succeeds. Backends fill the map through loadValue, which leaves
 * entries unmarked.
 */
#include "platform/store/SettingsStore.h"

#include "platform/core/Trace.h"

#include "platform/core/Report.h"

namespace platform {

StoreReport reportToHook() {
  return [](const std::string& message) { platform::report(message); };
}

SettingsStore::SettingsStore(StoreReport report) : report_(std::move(report)) {
  // Room for every key the game keeps, so that no flush in the middle of play
  // grows the lists.
  constexpr std::size_t kKeysAtOnce = 16;
  changes_.reserve(kKeysAtOnce);
  savedFields_.reserve(kKeysAtOnce);
}

SettingsStore::~SettingsStore() = default;

bool SettingsStore::hasKey(std::string_view key) const noexcept {
  return entries_.find(key) != entries_.end();
}

std::int32_t SettingsStore::getInt(std::string_view key, std::int32_t fallback) const noexcept {
  const auto it = entries_.find(key);
  return it != entries_.end() ? it->second.value : fallback;
}

void SettingsStore::setInt(std::string_view key, std::int32_t value) {
  auto it = entries_.find(key);
  if (it == entries_.end()) {
    it = entries_.emplace(std::string(key), Entry{}).first;
  }
  it->second.value = value;
  // Counted once per key: setting a key to 3 and then 4 between flushes adds 1 to the counter, and
  // only 4 is committed.
  if (!it->second.unflushed) {
    it->second.unflushed = true;
    ++unflushed_;
  }
}

bool SettingsStore::flush() {
  if (unflushed_ == 0) {
    return true;
  }
  // Each change views a key inside the map; map nodes do not move, so the views hold through
  // commit and the trace.
  changes_.clear();
  for (const auto& [key, entry] : entries_) {
    if (entry.unflushed) {
      changes_.push_back({key, entry.value});
    }
  }
  // On failure the marks and counter stay, so the next flush gathers these keys again with their
  // latest values.
  if (!commit(changes_)) {
    return false;
  }
  if (detail::traceSink != nullptr) {
    // What became durable, for traced runs that check their saves (kill trials).
    savedFields_.clear();
    for (const Change& change : changes_) {
      savedFields_.emplace_back(change.key, change.value);
    }
    detail::traceSink->event("saved", savedFields_);
  }
  for (auto& [key, entry] : entries_) {
    entry.unflushed = false;
  }
  unflushed_ = 0;
  return true;
}

std::vector<std::pair<std::string, std::int32_t>> SettingsStore::entries() const {
  std::vector<std::pair<std::string, std::int32_t>> out;
  out.reserve(entries_.size());
  for (const auto& [key, entry] : entries_) {
    out.emplace_back(key, entry.value);
  }
  return out;
}

// Must run before setInt touches the key: replacing a marked entry drops its mark but leaves it
// counted in unflushed_.
void SettingsStore::loadValue(std::string key, std::int32_t value) {
  entries_.insert_or_assign(std::move(key), Entry{value, false});
}

void SettingsStore::report(const std::string& message) const {
  if (report_) {
    report_(message);
  }
}

}  // namespace platform
