#pragma once

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Trace.h"

namespace app {

/// Writes every trace event as one JSON line: {"t": game time, "event": name,
/// ...fields}, each line out to the file as it ends. Opened by
/// `squadrun sim --trace FILE`.
class TraceFile final : public platform::TraceSink {
 public:
  /// `clock` tells the game time of each event.
  TraceFile(std::FILE* file, std::function<double()> clock, std::string path = {}) noexcept
      : file_(file), clock_(std::move(clock)), path_(std::move(path)) {}
  TraceFile(const TraceFile&) = delete;
  TraceFile& operator=(const TraceFile&) = delete;
  ~TraceFile() override;

  /// Opens `path` for writing; null with `error` set when it cannot.
  static std::unique_ptr<TraceFile> open(const std::string& path, std::function<double()> clock,
                                         std::string& error);

  void event(std::string_view name, std::span<const platform::TraceField> fields) override;

  /// Writes out what is buffered and closes the file; false with `error` set
  /// when any line could not be written (a full disk). Later events are dropped.
  bool close(std::string& error);

 private:
  std::FILE* file_;
  std::function<double()> clock_;
  std::string path_;
  int writeError_ = 0;  // the first errno a write met
};

}  // namespace app
