/*
 * Prints messages to standard error; the length-bound format needs no terminating null.
 */
#include "app/TerminalReport.h"

#include <cstdio>

namespace app {

void TerminalReport::message(std::string_view text) {
  std::fprintf(stderr, "squadrun: %.*s\n", static_cast<int>(text.size()), text.data());
  std::fflush(stderr);
}

}  // namespace app
