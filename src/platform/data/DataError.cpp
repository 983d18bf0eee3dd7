/*
 * Turns load errors into readable lines, leaving out the parts of a location that are not set.
 */
#include "platform/data/DataError.h"

namespace platform {

std::string DataError::text() const {
  std::string out = file;
  if (line > 0) {
    out += ':';
    out += std::to_string(line);
    out += ':';
    out += std::to_string(column);
  }
  out += ": ";
  if (!object.empty()) {
    out += "object \"" + object + "\"";
  }
  if (!field.empty()) {
    out += object.empty() ? "field \"" : ", field \"";
    out += field;
    out += '"';
  }
  // With neither an object nor a field, the separator after the file already leads into the
  // message.
  if (!object.empty() || !field.empty()) {
    out += ": ";
  }
  return out + message;
}

std::string LoadReport::text() const {
  std::string out;
  for (const DataError& error : errors) {
    out += error.text();
    out += '\n';
  }
  return out;
}

}  // namespace platform
