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

# One library target per area, built from the area's .cpp files.
function(kelto_area target)
  cmake_parse_arguments(A "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  # A main.cpp is the entry of a program built from the area, not part of it.
  list(FILTER srcs EXCLUDE REGEX "/main\\.cpp$")
  # The web runtime's sources build only with emscripten (tools/build-web).
  list(FILTER srcs EXCLUDE REGEX "/shells/web/")
  kelto_filter(srcs ${srcs})
  if(srcs)
    add_library(${target} STATIC ${srcs})
    kelto_precompile(${target})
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

# One GoogleTest executable per area, from tests/<area>/*.cpp.
function(kelto_area_tests area)
  cmake_parse_arguments(A "" "" "DEPS" ${ARGN})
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
  target_compile_definitions(${exe} PRIVATE
    KELTO_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/${area}"
    KELTO_PYTHON3="${KELTO_PYTHON3}")
  # Test code is compiled far more than it runs hot: it builds unoptimised,
  # while the libraries it drives keep their optimisation.
  if(CMAKE_BUILD_TYPE STREQUAL "Debug" OR KELTO_TESTS_UNOPTIMISED)
    target_compile_options(${exe} PRIVATE -O0)
  endif()
  # Labelled by area, so that a build of some areas' tests runs just those.
  gtest_discover_tests(${exe} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 600 LABELS ${area})
endfunction()
