# Every library comes from a Debian package that scripts/install-deps.sh installs.
if(EMSCRIPTEN)
  include(cmake/WebDependencies.cmake)
  return()
endif()
find_package(glm REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(PkgConfig REQUIRED)

pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
add_library(sr::bullet INTERFACE IMPORTED)
target_link_libraries(sr::bullet INTERFACE PkgConfig::BULLET)

# The window (SDL2), GL and the sound device (OpenAL) are opened at run time
# by the runs that use them (platform/core/SharedLibrary.h), so that a headless
# run does not load them and the dozens of libraries they pull in: the game
# compiles against their headers (sr::sdl2, sr::gles, sr::openal) and links
# none of them. SDL2::SDL2 and PkgConfig::GLES link them, for bench/bare_window.
find_package(SDL2 REQUIRED)
get_target_property(sr_sdl2_include SDL2::SDL2 INTERFACE_INCLUDE_DIRECTORIES)
add_library(sr::sdl2 INTERFACE IMPORTED)
target_include_directories(sr::sdl2 SYSTEM INTERFACE ${sr_sdl2_include})

# Sound through plain OpenAL 1.1 (OpenAL Soft on Debian).
find_package(OpenAL REQUIRED)
add_library(sr::openal INTERFACE IMPORTED)
get_filename_component(sr_openal_include ${OPENAL_INCLUDE_DIR} DIRECTORY)  # holds AL/al.h
target_include_directories(sr::openal SYSTEM INTERFACE ${sr_openal_include})

# OpenGL ES 3.0, its functions found through SDL from the context's driver
# (EGL underneath, loaded by SDL itself). stb_image_write writes PNGs.
pkg_check_modules(GLES REQUIRED IMPORTED_TARGET glesv2)
add_library(sr::gles INTERFACE IMPORTED)
target_include_directories(sr::gles SYSTEM INTERFACE ${GLES_INCLUDE_DIRS})
find_path(STB_INCLUDE_DIR stb/stb_image_write.h REQUIRED)
add_library(sr::stb INTERFACE IMPORTED)
target_include_directories(sr::stb SYSTEM INTERFACE ${STB_INCLUDE_DIR})

# Debian's GoogleTest library is built against libstdc++; a build against
# another standard library (clang's libc++) builds it from the sources that
# libgtest-dev and libgmock-dev ship in /usr/src/googletest.
option(SR_GTEST_FROM_SOURCE "Build GoogleTest from /usr/src/googletest" OFF)
if(SR_BUILD_TESTS AND SR_GTEST_FROM_SOURCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
  # Its CMake file names the targets GTest::gtest, GTest::gmock, GTest::gtest_main.
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
elseif(SR_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()
if(SR_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()
