#pragma once

// The one place that includes coroutine support. Compilers with the standard
// header use it; older library setups (such as the web toolchain's) fall back on
// the experimental one. Everything else names platform::coro. Defining
// SR_EXPERIMENTAL_COROUTINES takes the experimental header where both exist, so
// that the clang build keeps the web toolchain's path working.

#if defined(__cpp_impl_coroutine) && __has_include(<coroutine>) && \
    !defined(SR_EXPERIMENTAL_COROUTINES)
#include <coroutine>
namespace platform::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace platform::coro
#elif __has_include(<experimental/coroutine>)
#include <experimental/coroutine>
namespace platform::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace platform::coro
#else
#error "this compiler offers no coroutine support"
#endif
