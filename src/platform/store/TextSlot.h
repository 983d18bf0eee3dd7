#pragma once

#include <string>

namespace platform {

/// One text under one name in a storage that replaces it whole in one step: a
/// browser's localStorage key, or memory in tests. What JsonTextSettingsStore
/// keeps its values in.
class TextSlot {
 public:
  enum class Read {
    Found,    ///< `text` holds what was there
    Missing,  ///< nothing was ever written: a first start
    Refused,  ///< the storage cannot be used at all (private mode, switched off); see `error`
  };

  virtual ~TextSlot() = default;

  /// Reads the text.
  virtual Read read(std::string& text, std::string& error) = 0;
  /// Replaces the text, all of it or none; false with `error` when the storage
  /// refused it (full, switched off).
  virtual bool write(const std::string& text, std::string& error) = 0;
  /// Keeps `text` under this slot's name followed by `suffix`, beside it,
  /// without touching the slot; false with `error` when that failed.
  virtual bool keepAside(const std::string& text, const std::string& suffix,
                         std::string& error) = 0;
  /// The slot's name, for messages ("localStorage 'squadrun.settings'").
  [[nodiscard]] virtual std::string describe() const = 0;
};

}  // namespace platform
