#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// One fault in scene data, with where it is: the file, the object's path in
/// it and the field. Level designers read these, so each says what to change.
struct DataError {
  std::string file;     ///< as the game names it: "scenes/Game.json", "Levels/Level5.json"
  std::string object;   ///< the object's path in the file ("Track/Gate3"); empty for the file
  std::string field;    ///< "Gate.value", "transform.position", "prefab"; empty when none
  std::string message;  ///< what is wrong
  int line = 0;         ///< JSON syntax errors only, counted from 1; 0 otherwise
  int column = 0;       ///< JSON syntax errors only, in bytes, counted from 1

  /// `file:line:column: message`, or `file: object "path", field "name": message`.
  [[nodiscard]] std::string text() const;
};

/// The outcome of reading scene data: nothing went in when it holds an error.
struct LoadReport {
  std::vector<DataError> errors;

  [[nodiscard]] bool ok() const noexcept { return errors.empty(); }
  /// Every error's text, one a line.
  [[nodiscard]] std::string text() const;
  void add(DataError error) { errors.push_back(std::move(error)); }
  void add(const LoadReport& other) {
    errors.insert(errors.end(), other.errors.begin(), other.errors.end());
  }
};

}  // namespace platform
