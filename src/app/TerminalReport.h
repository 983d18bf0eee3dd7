#pragma once

#include <string_view>

#include "platform/core/Report.h"

namespace app {

/// Where the desktop game's messages go: standard error, one "squadrun: "
/// line each (a message of several lines keeps its own line breaks).
class TerminalReport final : public platform::ReportSink {
 public:
  void message(std::string_view text) override;
};

}  // namespace app
