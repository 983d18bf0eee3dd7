#include "platform/core/Report.h"

#include <cstdio>

namespace platform {

namespace {
ReportSink* sink = nullptr;
}  // namespace

void setReportSink(ReportSink* newSink) noexcept {
  sink = newSink;
}

ReportSink* reportSink() noexcept {
  return sink;
}

void report(std::string_view message) {
  // Trailing newlines would give empty lines wherever the message lands.
  while (!message.empty() && message.back() == '\n') {
    message.remove_suffix(1);
  }
  if (sink != nullptr) {
    sink->message(message);
    return;
  }
  std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
  std::fflush(stderr);
}

}  // namespace platform
