#pragma once

// Reading JSON text for scene data, and describing JSON values in messages.

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "platform/data/DataError.h"

namespace platform {

/// Parses `text`; comments are allowed. A syntax error or a key given twice in
/// one object goes into `report` with the line and column (syntax) or the key.
[[nodiscard]] bool parseJson(std::string_view text, std::string_view file, nlohmann::json& out,
                             LoadReport& report);

/// A short description of a value for messages: `"three"`, `2.5`, `an object`.
[[nodiscard]] std::string describeJson(const nlohmann::json& value);

/// The JSON number that prints as the shortest text giving `value` back as a float.
[[nodiscard]] double shortestDouble(float value);

}  // namespace platform
