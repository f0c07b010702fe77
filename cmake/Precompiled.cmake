# Precompiled headers for the sanitizer tree of scripts/test.sh (Clang): the standard library's
# headers nearly every file includes, nlohmann's JSON and fmt, and GoogleTest's for the test
# programs. Parsing them is about a second of every compile there. The module libraries share one
# precompiled header (made by engine_base) and the test programs another (made by
# engine_base_tests, at their own optimisation level); the other programs (tools, the game's
# executable, the fuzz targets) compile without. The GCC Release build and the browser build do
# not use them: GCC's were of no clear gain in a trial (and a warning came out differently with them).
#
# Every file must still include what it uses: the builds without precompiled headers check that.
#
#   cmake -DLANEFIRE_PCH=ON ...
option(LANEFIRE_PCH "Precompile the heaviest headers for the module libraries and test programs" OFF)

if(LANEFIRE_PCH AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  # A precompiled header serves only compiles with the same language options, and the libraries
  # found through pkg-config (libnotify's) bring -pthread: every file gets it (on Linux it only
  # defines _REENTRANT).
  add_compile_options(-pthread)
endif()

set(LANEFIRE_PCH_HEADERS
    <algorithm> <array> <chrono> <cstdint> <filesystem> <functional> <map> <memory> <optional>
    <string> <string_view> <unordered_map> <utility> <vector> <fmt/format.h> <nlohmann/json.hpp>)
set(LANEFIRE_PCH_TEST_HEADERS ${LANEFIRE_PCH_HEADERS} <gtest/gtest.h>)

# Gives every module library and every *_tests program below `dir` its group's precompiled header;
# called once, after all folders are added (the test programs' compile options must be final).
function(lanefire_apply_precompiled_headers dir)
  if(NOT LANEFIRE_PCH)
    return()
  endif()
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(STATUS "LANEFIRE_PCH: only for Clang; compiling without precompiled headers")
    return()
  endif()
  # Without the source files' times in them, the headers made again in a fresh tree are the
  # same bytes, and ccache (with the sloppiness scripts/test.sh sets) finds every compile using them.
  target_precompile_headers(engine_base PRIVATE ${LANEFIRE_PCH_HEADERS})
  target_compile_options(engine_base PRIVATE "SHELL:-Xclang -fno-pch-timestamp")
  if(TARGET engine_base_tests)
    target_precompile_headers(engine_base_tests PRIVATE ${LANEFIRE_PCH_TEST_HEADERS})
    target_compile_options(engine_base_tests PRIVATE "SHELL:-Xclang -fno-pch-timestamp")
  endif()
  set(dirs ${dir})
  while(dirs)
    list(POP_FRONT dirs d)
    get_property(subdirs DIRECTORY ${d} PROPERTY SUBDIRECTORIES)
    list(APPEND dirs ${subdirs})
    get_property(targets DIRECTORY ${d} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target ${targets})
      if(target STREQUAL "engine_base" OR target STREQUAL "engine_base_tests")
        continue()
      endif()
      get_target_property(kind ${target} TYPE)
      get_target_property(module_dir ${target} LANEFIRE_MODULE_DIR)
      if(kind STREQUAL "STATIC_LIBRARY" AND module_dir)
        target_precompile_headers(${target} REUSE_FROM engine_base)
      elseif(kind STREQUAL "EXECUTABLE" AND target MATCHES "_tests$" AND TARGET engine_base_tests)
        target_precompile_headers(${target} REUSE_FROM engine_base_tests)
      endif()
    endforeach()
  endwhile()
endfunction()
