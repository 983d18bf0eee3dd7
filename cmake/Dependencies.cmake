# Every library comes from a Debian package that scripts/install-deps.sh installs.
find_package(glm REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(PkgConfig REQUIRED)

pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
add_library(sr::bullet INTERFACE IMPORTED)
target_link_libraries(sr::bullet INTERFACE PkgConfig::BULLET)

find_package(SDL2 REQUIRED)

if(SR_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()
if(SR_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()
