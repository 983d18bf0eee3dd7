#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// " (did you mean "X"?)" for the candidate closest to `word` within two edits,
/// or nothing: typos in names are the commonest fault in hand-written data.
[[nodiscard]] std::string suggestion(std::string_view word,
                                     const std::vector<std::string_view>& candidates);

}  // namespace platform
