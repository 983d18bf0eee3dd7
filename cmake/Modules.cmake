# Sources that only the native builds compile, as regular expressions on the
# path inside the repository: the browser build has no SDL window, no SQLite,
# no offscreen GL and no fork(). Files named Web*.cpp are the browser build's
# alone (its host and the localStorage settings).
set(SR_NATIVE_ONLY_SOURCES
  "^src/platform/store/Sqlite(SettingsStore|Memory)\\.cpp$"
  "^src/platform/render/gl/(GlWindow|Sdl)\\.cpp$"
  "^src/app/Sdl[^/]*\\.cpp$"
  # Tests that need a fresh process (fork): exit-time order, killed writers.
  "^tests/platform/core/HandleTableTest\\.cpp$"
  # SQLite's file, its crash and full-disk tests.
  "^tests/platform/store/(SqliteSettingsStore|BusyStore|Crash|DamagedStore|FlushFailure)Test\\.cpp$"
  "^tests/platform/store/support/FailingVfs\\.cpp$"
  # The app saving to the data folder, read back from its SQLite file (and
  # saving when a signal ends it).
  "^tests/app/(GameApp|Pause|SimSaves|ShopScene|QuitSignal|GameKillTrial|GameSound)Test\\.cpp$"
  # The sound device opened on a thread of its own: the browser build has no threads.
  "^(src|tests)/platform/audio/BackgroundOpenedAudioBackend(Test)?\\.cpp$"
  # ALSA's library, looked up at run time.
  "^tests/platform/audio/AlsaMessagesTest\\.cpp$"
  # A window with a GL context, offscreen.
  "^tests/platform/render/gl/"
  "^tests/app/(SdlHost|Screenshot|Showcase)Test\\.cpp$")

# Tests the browser build leaves out under node, by GoogleTest name. Most read
# the game's messages back from standard error through its file descriptor,
# which emscripten's stdio does not write through.
set(SR_WEB_EXCEPTED_TESTS
  LevelFlow.AMissingTemplateIsNamedAndTheFirstOnePlaysInstead
  LevelFlow.ALevelTheGameNeverWroteStillPlays
  GameScene.AMissingTemplateFallsBackToTheFirst
  Reports.TheStoreAndTheLoaderSpeakThroughTheAppsHook
  Reports.TheTerminalPutsEachMessageOnItsOwnLines
  Reports.WithoutAHookMessagesGoToStandardError
  # A sound device: node has no Web Audio for emscripten's OpenAL.
  OpenAlBackend.PlaysEffectsAndMusicThroughTheDeviceAndPausesThem
  # Threads: the browser build has none (the pool's lock is then never contended).
  FreeListPool.ManyBlocksAtOnceStayApartAcrossThreads)

# Tests the sanitizer build leaves to the clang tree, by GoogleTest name. The
# kill trials play the game some twenty times over, killing it at random
# moments, to show that SQLite's commits tear no save; under the sanitizers
# they were the longest tests of the run. The sanitizer build still plays the
# same saves (SimSaves) and kills a writer in the middle of a flush (StoreCrash).
set(SR_SANITIZER_EXCEPTED_TESTS GameKillTrial.*)

# sr_keep_platform_sources(VAR): drops from the list VAR the sources that this
# build (native or browser) does not compile.
function(sr_keep_platform_sources var)
  set(kept)
  foreach(source IN LISTS ${var})
    file(RELATIVE_PATH path ${PROJECT_SOURCE_DIR} ${source})
    get_filename_component(file_name ${source} NAME)
    set(native_only FALSE)
    foreach(pattern IN LISTS SR_NATIVE_ONLY_SOURCES)
      if(path MATCHES "${pattern}")
        set(native_only TRUE)
      endif()
    endforeach()
    set(web_only FALSE)
    if(file_name MATCHES "^Web.*\\.cpp$")
      set(web_only TRUE)
    endif()
    if((EMSCRIPTEN AND NOT native_only) OR (NOT EMSCRIPTEN AND NOT web_only))
      list(APPEND kept ${source})
    endif()
  endforeach()
  set(${var} ${kept} PARENT_SCOPE)
endfunction()

# sr_platform_module(NAME [DIR folder] [EXCLUDE folder...] [DEPS module...]
#                    [LIBS target...] [TEST_DEPS module...])
#
# Builds src/platform/NAME (or src/platform/DIR) into the library sr_NAME and
# tests/platform/NAME (or DIR) into the test program test_NAME. Subfolders
# named in EXCLUDE belong to another module. Each module links only what it
# names, so a module under construction cannot break the build of the ones
# below it. The module's DEPS are also what scripts/check-includes.sh lets its
# files include.
function(sr_platform_module name)
  cmake_parse_arguments(M "" "DIR" "EXCLUDE;DEPS;LIBS;TEST_DEPS" ${ARGN})
  if(NOT M_DIR)
    set(M_DIR ${name})
  endif()
  set(dir ${PROJECT_SOURCE_DIR}/src/platform/${M_DIR})
  if(NOT EXISTS ${dir})
    return()
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  foreach(excluded IN LISTS M_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "^${dir}/${excluded}/")
  endforeach()
  sr_keep_platform_sources(sources)
  set(deps)
  foreach(dep IN LISTS M_DEPS)
    if(TARGET sr_${dep})
      list(APPEND deps sr_${dep})
    endif()
  endforeach()
  if(sources)
    add_library(sr_${name} STATIC ${sources})
    target_include_directories(sr_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(sr_${name} PUBLIC ${deps} ${M_LIBS} PRIVATE sr_warnings)
    target_link_libraries(sr_${name} PUBLIC sr_sanitize)
  else()
    add_library(sr_${name} INTERFACE)
    target_include_directories(sr_${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(sr_${name} INTERFACE ${deps} ${M_LIBS} sr_sanitize)
  endif()
  set_property(GLOBAL APPEND PROPERTY SR_PLATFORM_MODULES sr_${name})
  set(test_deps)
  foreach(dep IN LISTS M_TEST_DEPS)
    list(APPEND test_deps sr_${dep})
  endforeach()
  set(test_excludes)
  foreach(excluded IN LISTS M_EXCLUDE)
    list(APPEND test_excludes ${PROJECT_SOURCE_DIR}/tests/platform/${M_DIR}/${excluded})
  endforeach()
  set(SR_TEST_EXCLUDES ${test_excludes})
  sr_add_tests(${name} ${PROJECT_SOURCE_DIR}/tests/platform/${M_DIR} sr_${name} ${test_deps})
  set_property(GLOBAL APPEND PROPERTY SR_MODULE_DEPS "${M_DIR}=${M_DEPS}")
endfunction()

# sr_build_web_test_quickly(TARGET): a test program of the browser build links
# at -O1. Its code is compiled as the page's is; the page's -O3 at the link
# (wasm-opt over the whole program, some 20 CPU-seconds a program) only made a
# test program slower to build. (At -O0 the test's copies of inline code, JSON
# parsing among them, would stand in for the game's at the link and run slower.)
function(sr_build_web_test_quickly target)
  target_link_options(${target} PRIVATE -O1)
endfunction()

set(SR_TEST_UNITY_BATCH 4 CACHE STRING
  "How many test files compile as one unit (0: a whole test program)")

# A clang build without a compiler cache (CI's fresh clone) precompiles the
# headers that every test unit parses, GoogleTest, JSON and GLM (through
# Math.h, which sets GLM's options first), once for all test programs: they
# were half of clang's time on a test unit. GCC spends its time on the code
# rather than the headers, and ccache caches no compile that reads a
# precompiled header, so those builds leave it off.
if(NOT CMAKE_CXX_COMPILER_LAUNCHER AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  set(sr_test_pch_default ON)
else()
  set(sr_test_pch_default OFF)
endif()
option(SR_TEST_PCH "Precompile the test programs' common headers" ${sr_test_pch_default})

# sr_add_tests(NAME DIR LIBS...): one GoogleTest program per folder of tests.
function(sr_add_tests name dir)
  if(NOT SR_BUILD_TESTS OR NOT EXISTS ${dir})
    return()
  endif()
  file(GLOB_RECURSE tests CONFIGURE_DEPENDS ${dir}/*.cpp)
  foreach(excluded IN LISTS SR_TEST_EXCLUDES)
    list(FILTER tests EXCLUDE REGEX "^${excluded}/")
  endforeach()
  sr_keep_platform_sources(tests)
  if(NOT tests)
    return()
  endif()
  add_executable(test_${name} ${tests})
  # The files of a test program compile a few at a time as one unit: each one
  # alone parsed the same GoogleTest, JSON and game headers again, most of the
  # tests' build time. Names at file scope (in the unnamed namespace too) are
  # therefore unique within a test folder.
  set_target_properties(test_${name} PROPERTIES UNITY_BUILD ON
    UNITY_BUILD_BATCH_SIZE ${SR_TEST_UNITY_BATCH})
  target_include_directories(test_${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(test_${name} PRIVATE ${ARGN} GTest::gtest GTest::gmock GTest::gtest_main sr_warnings)
  target_compile_definitions(test_${name} PRIVATE SR_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  if(SR_TEST_PCH)
    if(NOT TARGET sr_test_pch)
      # The test programs' compile options, on a unit of no code of its own.
      add_library(sr_test_pch OBJECT ${PROJECT_SOURCE_DIR}/tests/support/TestPch.cpp)
      target_link_libraries(sr_test_pch PRIVATE sr_core GTest::gtest nlohmann_json::nlohmann_json
        sr_warnings)
      target_compile_definitions(sr_test_pch PRIVATE SR_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
      target_precompile_headers(sr_test_pch PRIVATE <gtest/gtest.h> <nlohmann/json.hpp>
        ${PROJECT_SOURCE_DIR}/src/platform/core/Math.h)
    endif()
    target_precompile_headers(test_${name} REUSE_FROM sr_test_pch)
  endif()
  set(excepted)
  if(EMSCRIPTEN)
    target_link_libraries(test_${name} PRIVATE sr_node_program)
    sr_build_web_test_quickly(test_${name})
    set(excepted ${SR_WEB_EXCEPTED_TESTS})
  elseif(SR_SANITIZE)
    set(excepted ${SR_SANITIZER_EXCEPTED_TESTS})
  endif()
  set(filter)
  if(excepted)
    list(JOIN excepted ":" excepted)
    set(filter TEST_FILTER "-${excepted}")
  endif()
  gtest_discover_tests(test_${name} DISCOVERY_TIMEOUT 60 ${filter}
    PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=offscreen;ASAN_OPTIONS=detect_leaks=1")
endfunction()

# sr_link_gl_leak_support(TARGET): in the sanitizer build, links the leak
# checker's entries for the GL driver's own memory (tests/support/GlDriverLeaks.cpp)
# into a program that draws with GL. Other builds, the shipped game among them,
# get nothing: the entries load the driver's libraries at start.
function(sr_link_gl_leak_support target)
  if(NOT SR_SANITIZE OR NOT TARGET ${target})
    return()
  endif()
  if(NOT TARGET sr_gl_leak_support)
    add_library(sr_gl_leak_support OBJECT ${PROJECT_SOURCE_DIR}/tests/support/GlDriverLeaks.cpp)
    target_link_libraries(sr_gl_leak_support PRIVATE sr_sanitize sr_warnings)
  endif()
  target_sources(${target} PRIVATE $<TARGET_OBJECTS:sr_gl_leak_support>)
endfunction()
