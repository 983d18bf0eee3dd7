#pragma once

#include <string_view>

namespace platform {

/// Where the platform's and the game's messages go: a file that could not be
/// read, a flush that failed, a level template that is missing, a GL error.
/// The app decides: a terminal, a log file, a browser's console. One call per
/// message; a message may hold several lines and never ends with a newline.
class ReportSink {
 public:
  virtual ~ReportSink() = default;
  virtual void message(std::string_view text) = 0;
};

/// Sends messages to `sink` from now on; null sends them to standard error,
/// one line each, as a program without an app (a test, a tool) wants.
void setReportSink(ReportSink* sink) noexcept;
[[nodiscard]] ReportSink* reportSink() noexcept;

/// Tells the player or the developer something went wrong, through the sink.
void report(std::string_view message);

/// Puts a sink in place for a scope and brings back the one before.
class ScopedReportSink {
 public:
  explicit ScopedReportSink(ReportSink& sink) noexcept : previous_(reportSink()) {
    setReportSink(&sink);
  }
  ScopedReportSink(const ScopedReportSink&) = delete;
  ScopedReportSink& operator=(const ScopedReportSink&) = delete;
  ~ScopedReportSink() { setReportSink(previous_); }

 private:
  ReportSink* previous_;
};

}  // namespace platform
