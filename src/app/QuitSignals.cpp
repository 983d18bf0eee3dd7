#include "app/QuitSignals.h"

#include <csignal>
#include <cstdlib>

namespace app::quit_signals {

namespace {

volatile std::sig_atomic_t received = 0;

constexpr int kQuitSignals[] = {SIGTERM, SIGINT, SIGHUP};

void onQuitSignal(int signal) {
  if (received != 0) {
    // Asked twice: whatever holds up the first answer, the second one wins.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
    return;
  }
  received = signal;
}

}  // namespace

void install() {
#if !defined(__EMSCRIPTEN__)
  // SDL would turn SIGINT and SIGTERM into a quit event, which a headless run
  // never reads, and would ignore SIGHUP. Its hint, SDL_HINT_NO_SIGNAL_HANDLERS,
  // is given through the environment, which SDL reads when it starts: a run
  // that never opens a window does not load SDL to say it. The browser build
  // has no SDL.
  setenv("SDL_NO_SIGNAL_HANDLERS", "1", 1);
#endif
  struct sigaction action {};
  action.sa_handler = onQuitSignal;
  sigemptyset(&action.sa_mask);
  for (const int signal : kQuitSignals) {
    sigaction(signal, &action, nullptr);
  }
  std::signal(SIGPIPE, SIG_IGN);
}

int pending() noexcept {
  return received;
}

void clear() noexcept {
  received = 0;
}

const char* nameOf(int signal) noexcept {
  switch (signal) {
    case SIGTERM:
      return "SIGTERM";
    case SIGINT:
      return "SIGINT";
    case SIGHUP:
      return "SIGHUP";
    default:
      return "a signal";
  }
}

}  // namespace app::quit_signals
