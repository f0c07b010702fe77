# Compile options for the test programs' own sources only (every executable target named
# *_tests), not for the libraries they test. The sanitizer tree of scripts/test.sh passes -O0:
# optimising the test bodies (gtest's assertions expand to much code) costs more compile time
# than it saves when they run, while the code under test keeps the build type's optimisation.
#
#   cmake -DLANEFIRE_TEST_COMPILE_OPTIONS=-O0 ...
set(LANEFIRE_TEST_COMPILE_OPTIONS "" CACHE STRING "Extra compile options for the sources of the *_tests programs")

# Applies them to the *_tests executables of `dir` and every folder below it; called once, after
# all folders are added.
function(lanefire_apply_test_compile_options dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target ${targets})
    get_target_property(kind ${target} TYPE)
    if(target MATCHES "_tests$" AND kind STREQUAL "EXECUTABLE")
      target_compile_options(${target} PRIVATE ${LANEFIRE_TEST_COMPILE_OPTIONS})
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir ${subdirs})
    lanefire_apply_test_compile_options(${subdir})
  endforeach()
endfunction()
