# Warnings are errors for every target of the project.
add_library(sr_warnings INTERFACE)
target_compile_options(sr_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast
  -Wcast-align -Woverloaded-virtual -Wconversion -Wsign-conversion
  -Wdouble-promotion -Wformat=2 -Wimplicit-fallthrough
  -Werror)
# GCC 12 reports -Wrestrict inside libstdc++'s own string concatenation at -O2
# and above (a known false positive); it says nothing about our code.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(sr_warnings INTERFACE -Wno-restrict)
endif()

# The build that keeps the web toolchain's coroutine header working (see
# src/platform/time/Coroutine.h); clang 14 calls that header deprecated.
option(SR_EXPERIMENTAL_COROUTINES "Use <experimental/coroutine> where <coroutine> exists too" OFF)
if(SR_EXPERIMENTAL_COROUTINES)
  add_compile_definitions(SR_EXPERIMENTAL_COROUTINES)
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    target_compile_options(sr_warnings INTERFACE -Wno-deprecated-experimental-coroutine)
  endif()
endif()

add_library(sr_sanitize INTERFACE)
if(SR_SANITIZE)
  target_compile_options(sr_sanitize INTERFACE
    -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
  target_link_options(sr_sanitize INTERFACE -fsanitize=address,undefined)
endif()
