#pragma once

#include <memory>
#include <string>

#include "platform/store/TextSlot.h"

namespace platform {

/// The browser's localStorage under `key` as a TextSlot (the browser build
/// only). A page without localStorage, or whose storage throws on use (private
/// modes, storage switched off), reads as refused; a full storage refuses the
/// write with the browser's own words.
[[nodiscard]] std::unique_ptr<TextSlot> localStorageSlot(std::string key);

}  // namespace platform
