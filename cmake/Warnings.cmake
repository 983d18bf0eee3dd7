# Warnings are errors for every target of the project.
add_library(sr_warnings INTERFACE)
target_compile_options(sr_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast
  -Wcast-align -Woverloaded-virtual -Wconversion -Wsign-conversion
  -Wdouble-promotion -Wformat=2 -Wimplicit-fallthrough
  -Werror)

add_library(sr_sanitize INTERFACE)
if(SR_SANITIZE)
  target_compile_options(sr_sanitize INTERFACE
    -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
  target_link_options(sr_sanitize INTERFACE -fsanitize=address,undefined)
endif()
