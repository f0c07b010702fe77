# Batched compiles (CMake's unity builds) for the module libraries of the GCC Release build of
# scripts/test.sh: GCC spends most of a compile of this tree reading the headers and instantiating
# the same templates, which a batch of sixteen files does once. The programs' own files (the game's
# executable, the benchmarks, the tools' main files) and the test programs are not batched.
#
#   cmake -DLANEFIRE_BATCH=ON ...
#
# In a batch the files are one translation unit, so helpers of the same name in two files'
# anonymous namespaces would clash: cmake/unity_groups.py reads the names each file defines and
# puts files that share one into different batches. The browser build batches its libraries the
# same way (web/CMakeLists.txt).
option(LANEFIRE_BATCH "Compile each module library's files in batches of 16" OFF)

# Batches the sources of the given library targets, 16 files at the most, no two files that
# would clash in one batch. Reads the sources again when one changes.
function(lanefire_group_batches)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  set(unity_list "")
  set(unity_sources "")
  foreach(target ${ARGN})
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
      continue()
    endif()
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
    get_target_property(dir ${target} SOURCE_DIR)
    get_target_property(sources ${target} SOURCES)
    foreach(source ${sources})
      get_filename_component(path "${source}" ABSOLUTE BASE_DIR "${dir}")
      if(path MATCHES "\\.(cpp|cc|cxx)$")
        string(APPEND unity_list "${target}\t${path}\n")
        list(APPEND unity_sources "${path}")
        set_property(GLOBAL PROPERTY "lanefire_unity_dir_${path}" "${dir}")
      endif()
    endforeach()
  endforeach()
  file(WRITE "${CMAKE_BINARY_DIR}/unity-sources.txt" "${unity_list}")
  execute_process(COMMAND "${Python3_EXECUTABLE}" "${PROJECT_SOURCE_DIR}/cmake/unity_groups.py"
                          "${CMAKE_BINARY_DIR}/unity-sources.txt" "${CMAKE_BINARY_DIR}/unity-groups.txt"
                  RESULT_VARIABLE grouped)
  if(NOT grouped EQUAL 0)
    message(FATAL_ERROR "cmake/unity_groups.py failed (${grouped})")
  endif()
  file(STRINGS "${CMAKE_BINARY_DIR}/unity-groups.txt" rows)
  foreach(row ${rows})
    string(REPLACE "\t" ";" row "${row}")
    list(GET row 0 path)
    list(GET row 1 group)
    get_property(dir GLOBAL PROPERTY "lanefire_unity_dir_${path}")
    # A source's property belongs to the folder of the target that compiles it, wherever that is.
    set_source_files_properties("${path}" DIRECTORY "${dir}" PROPERTIES UNITY_GROUP "${group}")
  endforeach()
  set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
               "${PROJECT_SOURCE_DIR}/cmake/unity_groups.py" ${unity_sources})
endfunction()

# Batches every module library's files; called once, after all folders are added.
function(lanefire_apply_batches)
  if(NOT LANEFIRE_BATCH)
    return()
  endif()
  set(modules "")
  foreach(layer engine game tools)
    get_property(layer_modules GLOBAL PROPERTY LANEFIRE_MODULES_${layer})
    list(APPEND modules ${layer_modules})
  endforeach()
  lanefire_group_batches(${modules})
  # GCC warns of a type whose field uses a type from an anonymous namespace when it is not defined
  # in the main file, which in a batch every file's own types are not; the files compiled on their
  # own (every other build) keep the warning.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    foreach(target ${modules})
      get_target_property(type ${target} TYPE)
      if(NOT type STREQUAL "INTERFACE_LIBRARY")
        target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
      endif()
    endforeach()
  endif()
endfunction()
