#include "platform/data/JsonText.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <vector>

namespace platform {

namespace {

using Json = nlohmann::json;

// nlohmann's messages start with "[json.exception...] parse error at line L,
// column C: "; the position is given apart, so only the rest is kept.
std::string syntaxMessage(const std::string& what) {
  const std::size_t column = what.find("column ");
  const std::size_t colon = column == std::string::npos ? column : what.find(": ", column);
  return colon == std::string::npos ? what : what.substr(colon + 2);
}

}  // namespace

bool parseJson(std::string_view text, std::string_view file, Json& out, LoadReport& report) {
  std::vector<std::set<std::string>> keysPerObject;
  std::string duplicate;
  const Json::parser_callback_t watchKeys = [&](int, Json::parse_event_t event, Json& parsed) {
    if (event == Json::parse_event_t::object_start) {
      keysPerObject.emplace_back();
    } else if (event == Json::parse_event_t::object_end && !keysPerObject.empty()) {
      keysPerObject.pop_back();
    } else if (event == Json::parse_event_t::key && !keysPerObject.empty() && parsed.is_string()) {
      if (!keysPerObject.back().insert(parsed.get<std::string>()).second && duplicate.empty()) {
        duplicate = parsed.get<std::string>();
      }
    }
    return true;
  };
  try {
    out = Json::parse(text.begin(), text.end(), watchKeys, true, true);
  } catch (const Json::parse_error& error) {
    const std::size_t at = std::min<std::size_t>(error.byte, text.size() + 1);
    int line = 1;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i + 1 < at && i < text.size(); ++i) {
      if (text[i] == '\n') {
        ++line;
        lineStart = i + 1;
      }
    }
    DataError fault;
    fault.file = std::string(file);
    fault.line = line;
    fault.column = static_cast<int>(at - lineStart);
    if (fault.column < 1) {
      fault.column = 1;
    }
    fault.message = "syntax error: " + syntaxMessage(error.what());
    report.add(std::move(fault));
    return false;
  }
  if (!duplicate.empty()) {
    DataError fault;
    fault.file = std::string(file);
    fault.message = "the key \"" + duplicate + "\" is given twice in one object";
    report.add(std::move(fault));
    return false;
  }
  return true;
}

std::string describeJson(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::object:
      return "an object";
    case Json::value_t::array:
      return "a list of " + std::to_string(value.size());
    case Json::value_t::string: {
      std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
      if (text.size() > 40) {
        text = text.substr(0, 36) + "...\"";
      }
      return "the text " + text;
    }
    default:
      return value.dump();
  }
}

double shortestDouble(float value) {
  if (!std::isfinite(value)) {
    return static_cast<double>(value);
  }
  char text[32];
  for (int digits = 6; digits < 9; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
    if (std::strtof(text, nullptr) == value) {
      return std::strtod(text, nullptr);
    }
  }
  std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
  return std::strtod(text, nullptr);
}

}  // namespace platform
