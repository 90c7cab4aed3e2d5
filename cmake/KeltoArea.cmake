# KELTO_ONLY (a regular expression over file paths) builds only the matching
# sources and tests: a developer's build of one concept is not broken by
# unfinished work elsewhere in the same area.
set(KELTO_ONLY "" CACHE STRING "Build only sources and tests whose path matches this regex")

function(kelto_filter out)
  set(kept)
  foreach(f ${ARGN})
    if(KELTO_ONLY STREQUAL "" OR f MATCHES "${KELTO_ONLY}")
      list(APPEND kept ${f})
    endif()
  endforeach()
  set(${out} ${kept} PARENT_SCOPE)
endfunction()

# The headers most sources of a target include, compiled once for it.
set(KELTO_PCH_STD <algorithm> <array> <cmath> <cstdint> <cstdio> <cstring> <functional> <map>
    <memory> <string> <string_view> <unordered_map> <vector>)
function(kelto_precompile target)
  if(KELTO_PCH)
    set(headers ${KELTO_PCH_STD} ${ARGN})
    # C++ only: the targets hold C sources too; an angle bracket inside the
    # condition is spelled out so that it does not end it.
    list(TRANSFORM headers REPLACE ">$" "$<ANGLE-R>")
    list(TRANSFORM headers PREPEND "$<$<COMPILE_LANGUAGE:CXX>:")
    list(TRANSFORM headers APPEND ">")
    target_precompile_headers(${target} PRIVATE ${headers})
  endif()
endfunction()

# A cold build spends most of its time compiling the same headers and inline
# code once a source; KELTO_UNITY compiles a folder's sources a few at a time
# as one unit instead. Units are cut within a folder, so a file added to one
# folder leaves the other folders' units, and their cached objects, as they
# were. A program takes whole objects from a library, and so a unit's every
# source and the shared libraries they need: the folders the desktop player
# is built from (an area's PLAYER_FOLDERS, where the area links libraries the
# player does without) stay a source an object, so that the player needs its
# few libraries and no more.
option(KELTO_UNITY "Compile each folder's sources in units of a few (tools/test's cold builds)" OFF)
set(KELTO_UNITY_SIZE 8 CACHE STRING "Sources in one unit of a unity build")
function(kelto_unity target)
  cmake_parse_arguments(U "" "" "PLAYER_FOLDERS" ${ARGN})
  if(NOT KELTO_UNITY)
    return()
  endif()
  get_target_property(srcs ${target} SOURCES)
  foreach(src ${srcs})
    get_filename_component(path ${src} ABSOLUTE)
    # Generated sources are left alone.
    if(NOT path MATCHES "\\.cpp$" OR NOT path MATCHES "^${PROJECT_SOURCE_DIR}/")
      continue()
    endif()
    get_filename_component(folder ${path} DIRECTORY)
    file(RELATIVE_PATH rel ${CMAKE_CURRENT_SOURCE_DIR} ${folder})
    if(rel STREQUAL "")
      set(rel .)
    endif()
    if(rel IN_LIST U_PLAYER_FOLDERS)
      continue()
    endif()
    file(RELATIVE_PATH key ${PROJECT_SOURCE_DIR} ${folder})
    string(MAKE_C_IDENTIFIER "${key}" key)
    if(NOT DEFINED count_${key})
      set(count_${key} 0)
    endif()
    math(EXPR unit "${count_${key}} / ${KELTO_UNITY_SIZE}")
    math(EXPR count_${key} "${count_${key}} + 1")
    set_source_files_properties(${src} TARGET_DIRECTORY ${target} PROPERTIES UNITY_GROUP ${key}_${unit})
  endforeach()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
  # g++ takes the sources a unit includes for headers, and a fixture of a
  # source's own anonymous namespace for a header's type used outside it.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()

# One library target per area, built from the area's .cpp files.
function(kelto_area target)
  cmake_parse_arguments(A "" "" "DEPS;PLAYER_FOLDERS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  # A main.cpp is the entry of a program built from the area, not part of it.
  list(FILTER srcs EXCLUDE REGEX "/main\\.cpp$")
  # The web runtime's sources build only with emscripten (tools/build-web).
  list(FILTER srcs EXCLUDE REGEX "/shells/web/")
  kelto_filter(srcs ${srcs})
  if(srcs)
    add_library(${target} STATIC ${srcs})
    kelto_precompile(${target})
    kelto_unity(${target} PLAYER_FOLDERS ${A_PLAYER_FOLDERS})
    if(TARGET kelto_checkout_link)
      add_dependencies(${target} kelto_checkout_link)
    endif()
  else()
    add_library(${target} INTERFACE)
  endif()
  get_target_property(kind ${target} TYPE)
  if(kind STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${A_DEPS})
  else()
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${A_DEPS})
  endif()
endfunction()

# The optimised build that tools/test runs the core's tests in compiles only
# the libraries optimised.
option(KELTO_TESTS_UNOPTIMISED "Build the test code itself unoptimised in every configuration" OFF)

# CTest runs a GoogleTest program's tests a suite at a time, each suite in a
# process of its own ("<area>/<Suite>"): starting a sanitized test program
# takes a tenth of a second or more, which, paid once a test, came to a third
# of the tests' time. The suites are listed when the program is built.
# A suite still running after HUNG_AFTER seconds (780 unless given) has hung:
# tools/watch-test prints the backtraces of its processes and kills them,
# within CTest's own time-out, which leaves two minutes for the backtraces.
function(kelto_test_suites exe area)
  cmake_parse_arguments(S "" "HUNG_AFTER" "" ${ARGN})
  if(NOT S_HUNG_AFTER)
    set(S_HUNG_AFTER 780)
  endif()
  math(EXPR timeout "${S_HUNG_AFTER} + 120")
  set(suites ${CMAKE_CURRENT_BINARY_DIR}/${exe}_suites.cmake)
  add_custom_command(TARGET ${exe} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -D PROGRAM=$<TARGET_FILE:${exe}> -D OUT=${suites} -D PREFIX=${area}/
      -D LABELS=${area} -D TIMEOUT=${timeout} -D HUNG_AFTER=${S_HUNG_AFTER}
      -D WATCH=${PROJECT_SOURCE_DIR}/tools/watch-test -D WORKING_DIRECTORY=${CMAKE_CURRENT_BINARY_DIR}
      -P ${PROJECT_SOURCE_DIR}/cmake/KeltoSuiteList.cmake
    BYPRODUCTS ${suites}
    VERBATIM)
  # A program not built yet shows as one test that fails.
  set(include ${CMAKE_CURRENT_BINARY_DIR}/${exe}_include.cmake)
  file(WRITE ${include} "if(EXISTS [==[${suites}]==])\n  include([==[${suites}]==])\n"
    "else()\n  add_test(${exe}_NOT_BUILT ${exe}_NOT_BUILT)\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include})
endfunction()

# One GoogleTest executable per area, from tests/<area>/*.cpp.
function(kelto_area_tests area)
  cmake_parse_arguments(A "" "HUNG_AFTER" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${area}/*.cpp)
  # Tests that replace the global allocator get a program of their own.
  list(FILTER srcs EXCLUDE REGEX "/replaced_allocator/")
  kelto_filter(srcs ${srcs})
  if(NOT srcs)
    return()
  endif()
  set(exe kelto_${area}_tests)
  add_executable(${exe} ${srcs})
  target_link_libraries(${exe} PRIVATE ${A_DEPS} GTest::gmock GTest::gtest_main)
  kelto_precompile(${exe} <gtest/gtest.h> <filesystem> <fstream> <sstream> <thread> <chrono>)
  kelto_unity(${exe})
  target_compile_definitions(${exe} PRIVATE
    KELTO_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/${area}"
    KELTO_PYTHON3="${KELTO_PYTHON3}")
  # Test code is compiled far more than it runs hot: it builds unoptimised,
  # while the libraries it drives keep their optimisation.
  if(CMAKE_BUILD_TYPE STREQUAL "Debug" OR KELTO_TESTS_UNOPTIMISED)
    target_compile_options(${exe} PRIVATE -O0)
  endif()
  # The fuzz targets steer by the libraries' coverage counters: the tests' own
  # code needs none.
  if(KELTO_FUZZ)
    target_compile_options(${exe} PRIVATE -fno-sanitize=fuzzer-no-link)
  endif()
  # Labelled by area, so that a build of some areas' tests runs just those.
  if(A_HUNG_AFTER)
    kelto_test_suites(${exe} ${area} HUNG_AFTER ${A_HUNG_AFTER})
  else()
    kelto_test_suites(${exe} ${area})
  endif()
endfunction()
