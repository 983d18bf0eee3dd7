#pragma once

namespace app {

/// SIGTERM, SIGINT and SIGHUP ask the game to quit, in a window and headless
/// alike: the host notices between frames and ends as when the player quits,
/// so the store is flushed and a run's dump and trace are written whole. A
/// second signal while the first is being answered ends the process at once.
/// Writes to a closed pipe fail with a message instead of ending the process.
namespace quit_signals {

/// Installs the handlers and tells SDL to leave these signals alone.
void install();
/// The signal that asked to quit, or 0 while none has.
[[nodiscard]] int pending() noexcept;
/// Forgets a signal that was answered (tests run several apps in one process).
void clear() noexcept;
/// "SIGTERM" and so on, for messages.
[[nodiscard]] const char* nameOf(int signal) noexcept;

}  // namespace quit_signals

}  // namespace app
