# The browser build's libraries (the `web` preset, Debian's emscripten).
#
# emscripten looks for libraries in its own sysroot only, and the host's
# /usr/include would mix glibc's headers with its own, so nothing here points at
# /usr/include: the header-only packages (nlohmann-json, GLM, stb) are reached
# through a folder that links to each of them alone. Bullet is compiled from
# Debian's source package (scripts/install-web-deps.sh unpacks it), always at
# -O2: at -Oz emcc stops inlining and Bullet's solver runs about four times
# slower. GL is emscripten's WebGL2; there is no SDL and no SQLite.

# Debian's emscripten links libc++ 13, which has coroutines under
# <experimental/coroutine> only (platform/time/Coroutine.h picks it) and warns
# that they are deprecated. C++ exceptions are WebAssembly's own.
target_compile_options(sr_warnings INTERFACE -Wno-deprecated-experimental-coroutine)
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions -sALLOW_MEMORY_GROWTH=1)

# The download is what a player waits for: the game's own code is compiled for
# size (-Os, after the build type's -O3), and the link keeps -O3, whose
# wasm-opt inlines the small functions (GLM's and Bullet's vector arithmetic)
# that -Os leaves out of line. Measured on a bot's run under node: a frame of
# game logic costs 0.15 ms (0.07 ms at -O3 throughout, 0.35 ms with -Os at the
# link too), and the wasm is 17% smaller with Brotli. Bullet stays at -O2.
add_compile_options(-Os)

# The browser build compiles neither the SQLite store nor the SDL window
# (SR_NATIVE_ONLY_SOURCES in Modules.cmake); the modules that name these
# libraries link nothing for them here.
add_library(SQLite::SQLite3 INTERFACE IMPORTED)
add_library(sr::sdl2 INTERFACE IMPORTED)

set(SR_WEB_SOURCES_DIR ${PROJECT_SOURCE_DIR}/build/web-src CACHE PATH
  "Where scripts/install-web-deps.sh unpacks the sources the browser build compiles")

set(sr_web_include ${CMAKE_BINARY_DIR}/web-include)
file(MAKE_DIRECTORY ${sr_web_include})
foreach(header_dir nlohmann glm stb)
  if(NOT EXISTS /usr/include/${header_dir})
    message(FATAL_ERROR "/usr/include/${header_dir} is missing: run scripts/install-deps.sh")
  endif()
  file(CREATE_LINK /usr/include/${header_dir} ${sr_web_include}/${header_dir} SYMBOLIC)
endforeach()

add_library(sr_web_headers INTERFACE)
target_include_directories(sr_web_headers SYSTEM INTERFACE ${sr_web_include})
add_library(glm::glm ALIAS sr_web_headers)
add_library(nlohmann_json::nlohmann_json ALIAS sr_web_headers)
add_library(sr::stb ALIAS sr_web_headers)

# Bullet's three unity sources hold every file of the parts the game uses.
set(sr_bullet_src ${SR_WEB_SOURCES_DIR}/bullet/src)
if(NOT EXISTS ${sr_bullet_src}/btBulletDynamicsCommon.h)
  message(FATAL_ERROR "Bullet's source is not in ${SR_WEB_SOURCES_DIR}/bullet: run "
    "scripts/install-web-deps.sh")
endif()
add_library(sr_bullet STATIC
  ${sr_bullet_src}/btLinearMathAll.cpp
  ${sr_bullet_src}/btBulletCollisionAll.cpp
  ${sr_bullet_src}/btBulletDynamicsAll.cpp)
target_include_directories(sr_bullet SYSTEM PUBLIC ${sr_bullet_src})
target_compile_options(sr_bullet PRIVATE -O2 -w)
target_compile_definitions(sr_bullet PRIVATE NDEBUG)
add_library(sr::bullet ALIAS sr_bullet)

# WebGL2 through emscripten's GL library: the headers are in its sysroot.
add_library(sr::gles INTERFACE IMPORTED)
target_link_options(sr::gles INTERFACE -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)

# Sound through emscripten's own OpenAL, on the browser's Web Audio.
add_library(sr::openal INTERFACE IMPORTED)
target_link_options(sr::openal INTERFACE -lopenal)

if(SR_BUILD_TESTS)
  # GoogleTest from the source that Debian's libgtest-dev ships.
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
  # Its project makes the GTest:: names the tests link.
endif()

# Programs that run under node (the unit tests, `squadrun sim`) see the host's
# files directly, as a native program would.
add_library(sr_node_program INTERFACE)
target_link_options(sr_node_program INTERFACE -sNODERAWFS=1 -sEXIT_RUNTIME=1)
