#include "platform/data/JsonText.h"

#include <algorithm>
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

/// Finds the first key given twice in one object, in one pass over the text.
/// (nlohmann's parser callback would do it too, but it walks the parent's
/// members after every object it closes, which makes a long list quadratic.)
class DuplicateKeyFinder final : public nlohmann::json_sax<Json> {
 public:
  std::string duplicate;

  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override {
    keysPerObject_.emplace_back();
    return true;
  }
  bool key(string_t& name) override {
    if (!keysPerObject_.empty() && !keysPerObject_.back().insert(name).second) {
      duplicate = name;
      return false;  // the first one is enough
    }
    return true;
  }
  bool end_object() override {
    keysPerObject_.pop_back();
    return true;
  }
  bool start_array(std::size_t) override { return true; }
  bool end_array() override { return true; }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    return false;
  }

 private:
  std::vector<std::set<std::string>> keysPerObject_;
};

}  // namespace

bool parseJson(std::string_view text, std::string_view file, Json& out, LoadReport& report) {
  DataError fault;
  fault.file = std::string(file);
  std::size_t at = 0;  // where the fault is, in bytes from 1; 0 when not known
  try {
    out = Json::parse(text.begin(), text.end(), nullptr, true, true);
  } catch (const Json::parse_error& error) {
    at = error.byte;
    fault.message = "syntax error: " + syntaxMessage(error.what());
  } catch (const Json::exception& error) {
    // A number too large for a double: nlohmann names the text but not where it is.
    const std::string what = error.what();
    const std::size_t open = what.find('\'');
    const std::size_t close = open == std::string::npos ? open : what.find('\'', open + 1);
    if (close != std::string::npos) {
      const std::size_t found = text.find(what.substr(open + 1, close - open - 1));
      at = found == std::string_view::npos ? 0 : found + 1;
    }
    const std::size_t bracket = what.find("] ");
    fault.message = "a number out of range: " +
                    (bracket == std::string::npos ? what : what.substr(bracket + 2));
  }
  if (!fault.message.empty()) {
    if (at > 0) {
      at = std::min(at, text.size() + 1);
      fault.line = 1;
      std::size_t lineStart = 0;
      for (std::size_t i = 0; i + 1 < at && i < text.size(); ++i) {
        if (text[i] == '\n') {
          ++fault.line;
          lineStart = i + 1;
        }
      }
      fault.column = std::max(1, static_cast<int>(at - lineStart));
    }
    report.add(std::move(fault));
    return false;
  }
  // The text parsed, so this pass meets no syntax error of its own.
  DuplicateKeyFinder finder;
  Json::sax_parse(text.begin(), text.end(), &finder, nlohmann::detail::input_format_t::json, true,
                  true);
  if (!finder.duplicate.empty()) {
    fault.message = "the key \"" + finder.duplicate + "\" is given twice in one object";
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
