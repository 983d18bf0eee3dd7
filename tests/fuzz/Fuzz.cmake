# The scene loader's fuzz target, tests/fuzz/SceneLoaderFuzz.cpp.
#
# Every test build makes fuzz_scene_replay, which runs the target over the
# scene fixtures and a few thousand seeded mutations of them; CTest runs it as
# fuzz.scene_loader. With clang and -DSR_FUZZ=ON (and SR_SANITIZE=ON for
# AddressSanitizer) there is also the libFuzzer program fuzz_scene_loader:
#   fuzz_scene_loader -dict=tests/fuzz/scene.dict -max_total_time=600 CORPUS_DIR
#       tests/platform/data/fixtures/scenes
if(NOT SR_BUILD_TESTS OR NOT TARGET sr_data)
  return()
endif()

option(SR_FUZZ "Build the libFuzzer programs (needs clang)" OFF)

set(sr_fuzz_dir ${PROJECT_SOURCE_DIR}/tests/fuzz)
set(sr_fuzz_fixtures ${PROJECT_SOURCE_DIR}/tests/platform/data/fixtures)

function(sr_fuzz_program name)
  add_executable(${name} ${sr_fuzz_dir}/SceneLoaderFuzz.cpp ${ARGN})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE sr_data sr_warnings)
  target_compile_definitions(${name} PRIVATE SR_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  if(EMSCRIPTEN)
    sr_build_web_test_quickly(${name})
  endif()
endfunction()

sr_fuzz_program(fuzz_scene_replay ${sr_fuzz_dir}/ReplayMain.cpp)
add_test(NAME fuzz.scene_loader
  COMMAND fuzz_scene_replay --mutations 3000 ${sr_fuzz_fixtures}/scenes
    ${sr_fuzz_fixtures}/resources)
set_tests_properties(fuzz.scene_loader PROPERTIES ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1")

if(SR_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "SR_FUZZ needs clang for libFuzzer: configure with CXX=clang++")
  endif()
  sr_fuzz_program(fuzz_scene_loader)
  target_compile_options(fuzz_scene_loader PRIVATE -fsanitize=fuzzer)
  target_link_options(fuzz_scene_loader PRIVATE -fsanitize=fuzzer)
  # Coverage of the code under test, not only of the entry.
  foreach(library sr_core sr_time sr_data)
    target_compile_options(${library} PRIVATE -fsanitize=fuzzer-no-link)
  endforeach()
endif()
