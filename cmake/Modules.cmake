# One static library per module folder, tests from the folder's tests/ beside it.
#
#   lanefire_module(engine_tween DEPS engine_object engine_time)
#
# Sources are the .cpp files directly in the calling folder; tests are tests/*.cpp,
# linked into <name>_tests and registered with CTest.
function(lanefire_module name)
  cmake_parse_arguments(ARG "" "" "DEPS;TEST_DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()

  string(REGEX MATCH "^[a-z]+" layer ${name})
  set_property(GLOBAL APPEND PROPERTY LANEFIRE_MODULES_${layer} ${name})

  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  if(LANEFIRE_TESTS AND tests)
    add_executable(${name}_tests ${tests})
    target_link_libraries(${name}_tests PRIVATE ${name} ${ARG_TEST_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
    target_compile_definitions(${name}_tests PRIVATE LANEFIRE_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
    gtest_discover_tests(${name}_tests DISCOVERY_TIMEOUT 60
      PROPERTIES ENVIRONMENT "LANEFIRE_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
  endif()
endfunction()

# Adds every subfolder of the calling folder that has a CMakeLists.txt, at any depth
# below `root` modules (so game/screens/menus is found).
function(lanefire_add_module_folders)
  file(GLOB_RECURSE lists CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
       ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  list(SORT lists)
  foreach(file ${lists})
    get_filename_component(dir ${file} DIRECTORY)
    add_subdirectory(${dir})
  endforeach()
endfunction()
