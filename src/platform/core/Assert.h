#pragma once

// Invariants of the platform. In debug builds a broken one stops the program with
// a message that says what went wrong and where; in release builds SR_ASSERT
// compiles away (its condition is still seen by the compiler, unevaluated, so
// that what only an assert reads is not an unused name) and SR_CHECK still
// returns the condition, so that callers can refuse the misuse instead of running
// into undefined behaviour.

namespace platform::detail {
[[noreturn]] void assertionFailed(const char* condition, const char* message, const char* file,
                                  int line) noexcept;
}  // namespace platform::detail

#ifdef NDEBUG
#define SR_ASSERT(condition, message) static_cast<void>(sizeof((condition) ? 1 : 0))
#define SR_CHECK(condition, message) static_cast<bool>(condition)
#else
#define SR_ASSERT(condition, message) \
  ((condition) ? static_cast<void>(0) \
               : ::platform::detail::assertionFailed(#condition, message, __FILE__, __LINE__))
#define SR_CHECK(condition, message) \
  ((condition)                       \
       ? true                        \
       : (::platform::detail::assertionFailed(#condition, message, __FILE__, __LINE__), false))
#endif
