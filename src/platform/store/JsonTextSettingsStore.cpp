/*
 * Keeps all settings as one JSON text in a slot, each key with its value and a seal. Opening reads
 * the text into the base class entry by entry; every commit writes the whole text anew.
 * `persistent_` turns false when the slot refuses or holds damaged text that cannot be kept aside,
 * and from then on nothing is written.
 */
#include "platform/store/JsonTextSettingsStore.h"

#include <limits>

#include <nlohmann/json.hpp>

#include "platform/store/EntrySeal.h"
#include "platform/store/StoreFiles.h"

namespace platform {

std::string settingsText(const std::vector<std::pair<std::string, std::int32_t>>& entries) {
  // The ordered kind keeps keys in the order of `entries` instead of sorting them.
  nlohmann::ordered_json values = nlohmann::ordered_json::object();
  for (const auto& [key, value] : entries) {
    // Becomes a two-element array, [value, seal]. The seal covers the key too, so a pair copied
    // under another key does not match.
    values[key] = {value, entrySeal(key, value)};
  }
  nlohmann::ordered_json text;
  text["format"] = JsonTextSettingsStore::kFormatVersion;
  text["values"] = std::move(values);
  return text.dump();
}

JsonTextSettingsStore::JsonTextSettingsStore(std::unique_ptr<TextSlot> slot, StoreReport report)
    : SettingsStore(std::move(report)), slot_(std::move(slot)) {}

std::unique_ptr<JsonTextSettingsStore> JsonTextSettingsStore::open(std::unique_ptr<TextSlot> slot,
                                                                   StoreReport report) {
  std::unique_ptr<JsonTextSettingsStore> store(
      new JsonTextSettingsStore(std::move(slot), std::move(report)));
  store->load();
  return store;
}

void JsonTextSettingsStore::load() {
  std::string text;
  std::string error;
  switch (slot_->read(text, error)) {
    case TextSlot::Read::Missing:
      return;
    case TextSlot::Read::Refused:
      persistent_ = false;
      report("progress cannot be saved here: the storage refused (" + error +
             "); this game keeps it only until the page closes");
      return;
    case TextSlot::Read::Found:
      break;
  }
  std::string damage;
  if (loadText(text, damage)) {
    return;
  }
  const std::string suffix = store_files::damagedSuffix();
  std::string keepError;
  // The damaged text must be set aside before the game goes on, because the next commit writes
  // over the slot.
  if (slot_->keepAside(text, suffix, keepError)) {
    report("the settings in " + slot_->describe() + " cannot be read (" + damage +
           "); they are kept under the suffix " + suffix + " and the game starts afresh");
  } else {
    // Writing over the text would lose it; the store runs from memory instead.
    persistent_ = false;
    report("the settings in " + slot_->describe() + " cannot be read (" + damage +
           ") and cannot be kept aside (" + keepError +
           "); they are left as they are and progress lives in memory only");
  }
}

bool JsonTextSettingsStore::loadText(const std::string& text, std::string& damage) {
  // The `false` turns exceptions off: bad text comes back as a discarded value, tested next.
  const nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) {
    damage = "not a JSON object";
    return false;
  }
  const auto format = parsed.find("format");
  if (format == parsed.end() || !format->is_number_integer() ||
      format->get<std::int64_t>() != kFormatVersion) {
    damage = "no format " + std::to_string(kFormatVersion) + " store";
    return false;
  }
  const auto values = parsed.find("values");
  if (values == parsed.end() || !values->is_object()) {
    damage = "no values";
    return false;
  }
  // A bad entry is reported and skipped on its own; the others still load and the text counts as
  // read.
  for (const auto& [key, entry] : values->items()) {
    const bool pair = entry.is_array() && entry.size() == 2 && entry[0].is_number_integer() &&
                      entry[1].is_number_integer();
    // Read as 64 bits so that the range can be tested before narrowing: 2147483648 is turned away
    // here instead of wrapping to -2147483648. The 0 only stands in for an entry that `pair`
    // already rejects.
    const std::int64_t wide = pair ? entry[0].get<std::int64_t>() : 0;
    if (!pair || wide < std::numeric_limits<std::int32_t>::min() ||
        wide > std::numeric_limits<std::int32_t>::max()) {
      report(slot_->describe() + " holds '" + key + "' = " + entry.dump() +
             ", not an integer with its seal; treated as missing");
      continue;
    }
    const auto value = static_cast<std::int32_t>(wide);
    if (entry[1].get<std::int64_t>() != entrySeal(key, value)) {
      report(slot_->describe() + " holds '" + key +
             "' with a seal that does not match; the game did not write it, treated as missing");
      continue;
    }
    loadValue(key, value);
  }
  return true;
}

bool JsonTextSettingsStore::commit(std::span<const Change> /*changes*/) {
  if (!persistent_) {
    return true;  // said once at open: memory is all there is
  }
  // The base class has taken every change already: the whole text is written.
  std::string error;
  if (!slot_->write(settingsText(entries()), error)) {
    // Reported once per run of failures, though each failed commit still answers false. A success
    // clears the flag, so a later failure is reported again.
    if (!failing_) {
      report("could not save progress to " + slot_->describe() + " (" + error +
             "); it is kept in memory and saved again at the next chance");
    }
    failing_ = true;
    return false;
  }
  failing_ = false;
  return true;
}

}  // namespace platform
