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

find_package(SDL2 REQUIRED)

# Sound through plain OpenAL 1.1 (OpenAL Soft on Debian).
find_package(OpenAL REQUIRED)

# OpenGL ES 3.0 through the vendor-neutral dispatch library; SDL makes the
# context (EGL underneath, loaded by SDL itself). stb_image_write writes PNGs.
pkg_check_modules(GLES REQUIRED IMPORTED_TARGET glesv2)
add_library(sr::gles INTERFACE IMPORTED)
target_link_libraries(sr::gles INTERFACE PkgConfig::GLES)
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
